/*
 * Lays out a search bar and reports what the user asks of it; the searching itself is left to
 * whoever receives its signals. A change of the text or of the accent box emits searchChanged, and
 * the buttons and Enter ask for the next or previous match. The receiver can read text() and
 * accentSensitive() and hand the result back through showPosition().
 */
#include "viewer/FindBar.h"

#include "controls/Glyphs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace r209 {

namespace {

QToolButton *barButton(QWidget *parent, const QString &name, const QString &text, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // Since a click takes no focus, the caret stays in the text field while the user steps through
    // matches, and Enter keeps working.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

FindBar::FindBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FindBar"));
    auto *label = new QLabel(QStringLiteral("Localizar:"), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("FindText"));
    m_edit->setClearButtonEnabled(true);
    m_edit->setMinimumWidth(220);
    m_edit->setPlaceholderText(QStringLiteral("Texto a localizar"));
    label->setBuddy(m_edit);
    // Enter is caught in eventFilter(), which can see Shift; the field's returnPressed signal
    // carries no modifiers.
    m_edit->installEventFilter(this);
    m_previous = barButton(this, QStringLiteral("FindPrevious"), QStringLiteral("Anterior"),
                           QStringLiteral("Ocorrência anterior (Shift+F3)"));
    m_previous->setIcon(Glyphs::priorPage());
    m_previous->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_next = barButton(this, QStringLiteral("FindNext"), QStringLiteral("Próxima"),
                       QStringLiteral("Próxima ocorrência (Enter ou F3)"));
    m_next->setIcon(Glyphs::nextPage());
    m_next->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_accents = new QCheckBox(QStringLiteral("Diferenciar acentos"), this);
    m_accents->setObjectName(QStringLiteral("FindAccents"));
    m_accents->setFocusPolicy(Qt::NoFocus);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("FindMessage"));
    m_close = barButton(this, QStringLiteral("FindClose"), QStringLiteral("×"), QStringLiteral("Fechar a busca (Esc)"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_accents);
    // The stretch of 1 gives the message the spare width and pushes the close button to the far
    // end.
    layout->addWidget(m_message, 1);
    layout->addWidget(m_close);

    connect(m_edit, &QLineEdit::textChanged, this, &FindBar::searchChanged);
    connect(m_accents, &QCheckBox::toggled, this, &FindBar::searchChanged);
    connect(m_next, &QToolButton::clicked, this, &FindBar::nextRequested);
    connect(m_previous, &QToolButton::clicked, this, &FindBar::previousRequested);
    connect(m_close, &QToolButton::clicked, this, &FindBar::closeRequested);
}

QString FindBar::text() const
{
    return m_edit->text();
}

bool FindBar::accentSensitive() const
{
    return m_accents->isChecked();
}

void FindBar::open()
{
    show();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it; this holds also when the bar was already
    // showing.
    m_edit->selectAll();
}

void FindBar::showPosition(int current, int count, const QString &notice)
{
    QString text;
    // An empty field shows no position, so a count of 0 is not reported as a failed search there;
    // otherwise 3 and 12 read "3 de 12".
    if (!m_edit->text().isEmpty())
        text = count == 0 ? QStringLiteral("Não encontrado") : QStringLiteral("%1 de %2").arg(current).arg(count);
    if (!notice.isEmpty())
        text += QStringLiteral(" — ") + notice;
    m_message->setText(text);
}

QString FindBar::message() const
{
    return m_message->text();
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                emit previousRequested();
            else
                emit nextRequested();
            // Returning true ends the event here, so the line edit does not handle Enter as well.
            // Other keys go on to the field as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace r209
