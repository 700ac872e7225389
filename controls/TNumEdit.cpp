#include "controls/TNumEdit.h"

#include "base/NumberText.h"
#include "controls/SystemBeep.h"
#include "base/FormatSettings.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <utility>

namespace r209 {

namespace {

// QLineEdit keeps this much room between its contents rectangle and the text.
constexpr int lineEditHorizontalMargin = 2;
constexpr int lineEditVerticalMargin = 1;

constexpr char16_t ctrlC = 3;
constexpr char16_t backspaceKey = 8;
constexpr char16_t enterKey = 13;
constexpr char16_t ctrlV = 22;
constexpr char16_t ctrlX = 24;
constexpr char16_t escapeKey = 27;

bool isAsciiDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

// The character a key press types, as the classic character message would
// carry it: control codes for Backspace, Enter, Escape and Ctrl+letter, the
// printable character otherwise. Null for keys that type nothing (arrows,
// Delete, function keys), which the line edit handles itself.
QChar typedCharacter(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
        return QChar(backspaceKey);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(enterKey);
    case Qt::Key_Escape:
        return QChar(escapeKey);
    default:
        break;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier)) {
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
            return QChar(static_cast<char16_t>(event.key() - Qt::Key_A + 1));
        return QChar();
    }
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return QChar();
    const QString text = event.text();
    if (!text.isEmpty() && text.at(0).isPrint())
        return text.at(0);
    return QChar();
}

// Focus that moves between windows (activation, a popup menu) is not a move
// out of the box inside its window: no enter or exit processing for it.
bool movesInsideWindow(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

TNumEdit::TNumEdit(QWidget *parent)
    : QLineEdit(parent)
{
    QLineEdit::setAlignment(m_alignment | Qt::AlignVCenter);
}

TNumEdit::~TNumEdit() = default;

QChar TNumEdit::decimalSeparator() const
{
    return FormatSettings::locale().decimalPoint().at(0);
}

QChar TNumEdit::thousandsSeparator() const
{
    return FormatSettings::locale().groupSeparator().at(0);
}

QString TNumEdit::fixedText(long double value) const
{
    return NumberText::fixed(value, m_decimals, decimalSeparator());
}

long double TNumEdit::value() const
{
    // A box whose text is its own name (as a designer leaves it) reads 0,
    // not the digits that happen to be in the name.
    if (!objectName().isEmpty() && text() == objectName())
        return 0;
    return NumberText::parse(text(), decimalSeparator());
}

void TNumEdit::setValue(long double value)
{
    setText(fixedText(value));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    const long double current = value();
    m_decimals = std::clamp(decimals, 0, 255);
    setText(fixedText(current));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setNumberAlignment(Qt::Alignment alignment)
{
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    QLineEdit::setAlignment(m_alignment | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    update();
}

QString TNumEdit::formattedText() const
{
    if (m_showSeparator)
        return NumberText::withSeparators(value(), m_decimals, decimalSeparator(),
                                          thousandsSeparator());
    return fixedText(value());
}

bool TNumEdit::event(QEvent *event)
{
    // Window shortcuts win over the box's own Ctrl keys (Ctrl+Z is a menu
    // command in the preview, not undo): do not claim them.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
            event->ignore();
            return false;
        }
    }
    return QLineEdit::event(event);
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    const bool alreadyIn = m_hasFocus;
    const bool wasParked = std::exchange(m_parkedByWindowSwitch, false);
    m_hasFocus = true;
    // Quiet returns: after a failed range check, after another window had
    // the focus for a while, or a second notice of the same entry (a dialog
    // announces the focus before its window is activated).
    if (m_returningAfterRangeFailure || alreadyIn
        || (wasParked && !movesInsideWindow(event->reason()))) {
        QLineEdit::focusInEvent(event);
        if (m_returningAfterRangeFailure)
            selectAll();
        return;
    }
    // Editing starts from the normalised number: 12,5 becomes 12,50.
    setText(fixedText(value()));
    QLineEdit::focusInEvent(event);
    emit entered();
    selectAll();
    m_clickFocused = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    const bool hadFocus = m_hasFocus;
    m_hasFocus = false;
    QLineEdit::focusOutEvent(event);
    if (!hadFocus)
        return;
    if (!movesInsideWindow(event->reason())) {
        m_parkedByWindowSwitch = true;
        return;
    }
    if (!isVisible())
        return;

    if (!rangeCheckPasses()) {
        // Taking the focus back from inside the focus change keeps the widget
        // that was about to receive it from ever seeing it.
        m_returningAfterRangeFailure = true;
        setFocus(Qt::OtherFocusReason);
        m_returningAfterRangeFailure = false;
        selectAll();
        return;
    }
    update();
    emit exited();
}

bool TNumEdit::rangeCheckPasses()
{
    if (m_minValue == 0 && m_maxValue == 0)
        return true;
    const long double current = value();
    if (current <= m_maxValue && current >= m_minValue)
        return true;

    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::outOfRange)))
        emit outOfRange(this);
    else
        SystemBeep::play();
    selectAll();
    return false;
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // A click that brings the focus selects the whole number; a click into
    // the box that already has it places the caret.
    if (m_clickFocused && event->button() == Qt::LeftButton)
        selectAll();
    m_clickFocused = false;
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    emit keyDown(event);

    QChar key = typedCharacter(*event);
    if (key.isNull() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();

    emit keyPress(key);
    if (!key.isNull())
        key = filterCharacter(key);
    if (key == QLatin1Char('-'))
        key = toggleSign(key);
    if (!key.isNull() && key == decimalSeparator())
        key = placeDecimalSeparator(key);
    if (!key.isNull())
        key = keepDecimalPlaces(key);
    typeCharacter(key);
}

void TNumEdit::refuse(QChar &key)
{
    SystemBeep::play();
    key = QChar();
}

QChar TNumEdit::filterCharacter(QChar key)
{
    const QChar separator = decimalSeparator();
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = separator;

    const char16_t code = key.unicode();
    const bool accepted = code == ctrlC || code == backspaceKey || code == ctrlV || code == ctrlX
                          || key == QLatin1Char(',') || key == QLatin1Char('-')
                          || key == QLatin1Char('.') || isAsciiDigit(key);
    if (!accepted) {
        refuse(key);
        return key;
    }
    // Nothing goes in front of the minus sign.
    if (key != QLatin1Char('-') && value() < 0 && selectionStartOrCaret() == 0
        && selectionLength() == 0) {
        refuse(key);
        return key;
    }
    if (key == separator && m_decimals == 0)
        refuse(key);
    return key;
}

QChar TNumEdit::toggleSign(QChar key)
{
    if (wholeTextSelected())
        return key;

    const QString before = text();
    const int caret = selectionStartOrCaret();
    const long double current = value();
    QString after = before;
    if (current > 0)
        after.prepend(QLatin1Char('-'));
    else if (current < 0)
        after.remove(0, 1);
    else
        return QChar();

    setText(after);
    setCursorPosition(std::clamp(caret + int(after.size() - before.size()), 0,
                                 int(after.size())));
    return QChar();
}

QChar TNumEdit::placeDecimalSeparator(QChar key)
{
    const QString current = text();
    const int separatorAt = current.indexOf(decimalSeparator());
    if (wholeTextSelected())
        return key;
    if (separatorAt >= 0) {
        setCursorPosition(separatorAt + 1);
        return QChar();
    }
    // The separator goes in at the caret: what lies more than `decimals`
    // places behind it is cut.
    const int caret = selectionStartOrCaret();
    if (caret + m_decimals < current.size()) {
        setText(current.left(caret + m_decimals));
        setCursorPosition(caret);
    }
    return key;
}

QChar TNumEdit::keepDecimalPlaces(QChar key)
{
    const char16_t code = key.unicode();
    if (code == backspaceKey || code == ctrlC || code == ctrlX)
        return key;

    const QString current = text();
    const int separatorAt = current.indexOf(decimalSeparator());
    if (separatorAt < 0 || selectionLength() != 0)
        return key;
    const int caret = selectionStartOrCaret();
    if (caret <= separatorAt || current.size() - separatorAt - 1 < m_decimals)
        return key;

    if (caret == current.size()) {
        refuse(key);
        return key;
    }
    // Inserting pushes the decimals to the right; the last one drops out.
    setText(current.left(current.size() - 1));
    setCursorPosition(caret);
    return key;
}

void TNumEdit::typeCharacter(QChar key)
{
    switch (key.unicode()) {
    case 0:
        return;
    case backspaceKey:
        backspace();
        return;
    case ctrlC:
        copy();
        return;
    case ctrlV:
        paste();
        return;
    case ctrlX:
        cut();
        return;
    default:
        break;
    }
    QString next = text();
    next.replace(selectionStartOrCaret(), selectionLength(), key);
    if (fitsInBox(next))
        insert(QString(key));
}

int TNumEdit::selectionStartOrCaret() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int TNumEdit::selectionLength() const
{
    return hasSelectedText() ? int(selectedText().size()) : 0;
}

bool TNumEdit::wholeTextSelected() const
{
    return selectionLength() == text().size();
}

QRect TNumEdit::textRect() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect rect = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    rect = rect.marginsRemoved(textMargins());
    return rect.adjusted(lineEditHorizontalMargin, lineEditVerticalMargin,
                         -lineEditHorizontalMargin, -lineEditVerticalMargin);
}

bool TNumEdit::fitsInBox(const QString &candidate) const
{
    // The box does not scroll: typing stops when the number fills it.
    if (!isVisible())
        return true;
    return fontMetrics().horizontalAdvance(candidate) <= textRect().width();
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);

    const QRect rect = textRect();
    painter.setClipRect(rect);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::Text));
    painter.drawText(rect, int(m_alignment | Qt::AlignVCenter), formattedText());
}

} // namespace r209
