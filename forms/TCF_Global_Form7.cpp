/*
 * Builds a fixed-size dialog with a white strip over an empty body, and turns Enter into a move to
 * the next control. An application-wide event filter catches the key press on its first delivery
 * and passes it as a character to FormKeyPress; the event is swallowed only when that handler
 * nulls the character. Two static helpers rewrite the provider flags in a field table, and refuse
 * stops a handler by throwing once the user has seen the message.
 */
#include "forms/TCF_Global_Form7.h"

#include "controls/HandlerGuard.h"
#include "controls/PortugueseDialogTexts.h"
#include "controls/SilentAbort.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace r209 {

namespace {

constexpr char16_t enterCharacter = 13;

QWidget *whitePanel(QWidget *parent, const QString &name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    // A child widget shows its parent's background unless this is on, so the white palette alone
    // would have no effect.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

} // namespace

TCF_Global_Form7::TCF_Global_Form7(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("CF_Global_Form7"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));

    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    setFont(formFont);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Has to run before the next line, since it creates Panel_ToolBar.
    buildToolStrip();
    layout->addWidget(Panel_ToolBar);
    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName(QStringLiteral("clientArea"));
    // Stretch 1 gives the body the height the strip leaves: with the default size, 335 - 37 = 298
    // pixels.
    layout->addWidget(m_clientArea, 1);

    setClientSize(QSize(615, 335));

    // Key preview: the form sees keys before the focused control does.
    qApp->installEventFilter(this);
}

// The event filter needs no removal here: Qt drops a destroyed object from the filter lists.
TCF_Global_Form7::~TCF_Global_Form7() = default;

void TCF_Global_Form7::buildToolStrip()
{
    Panel_ToolBar = whitePanel(this, QStringLiteral("Panel_ToolBar"));
    // The sum of the rows below: 5 for the top panel, 29 for the tool bar and 3 for the line, so
    // the stretch gets nothing.
    Panel_ToolBar->setFixedHeight(37);
    auto *strip = new QVBoxLayout(Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);

    Panel_TopToolBar = whitePanel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    strip->addWidget(Panel_TopToolBar);

    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(29);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setStyleSheet(QStringLiteral(
        "QToolBar#ToolBar1 { background: white; border: none; spacing: 0px; padding: 0px; }"));
    strip->addWidget(ToolBar1);

    // Inside the tool bar the white comes from the bar itself.
    auto *separator = new QWidget(ToolBar1);
    separator->setObjectName(QStringLiteral("Template_Separator1"));
    separator->setFixedSize(4, 26);
    // The tool bar returns an action for the widget, and showing or hiding the separator has to go
    // through that action.
    Template_Separator1 = ToolBar1->addWidget(separator);
    Template_Separator1->setObjectName(QStringLiteral("Template_Separator1"));
    Panel_Separator_1 = new QWidget(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedSize(1, 26);
    ToolBar1->addWidget(Panel_Separator_1);

    strip->addStretch(1);
    // One line under the strip separates it from the body.
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFixedHeight(3);
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Plain);
    Bevel_Panel->setLineWidth(1);
    QPalette linePalette = Bevel_Panel->palette();
    // A Plain frame draws its line in WindowText, which the constructor made black for the whole
    // form, so the softer colour is set in that role.
    linePalette.setColor(QPalette::WindowText, palette().color(QPalette::Mid));
    Bevel_Panel->setPalette(linePalette);
    strip->addWidget(Bevel_Panel);
}

void TCF_Global_Form7::setClientSize(const QSize &size)
{
    setFixedSize(size);
}

void TCF_Global_Form7::showEvent(QShowEvent *event)
{
    // Only the first show centres the window; after being hidden and shown again it stays where
    // the user left it.
    if (!m_centred) {
        m_centred = true;
        QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}

bool TCF_Global_Form7::isEnterKey(const QKeyEvent &event) const
{
    // Keypad Enter carries this flag, so it is dropped before the comparisons. Shift+Enter still
    // counts as Enter, while Ctrl, Alt or Meta rule it out.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Ctrl+M types the same character.
    return event.key() == Qt::Key_M && modifiers == Qt::ControlModifier;
}

bool TCF_Global_Form7::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isVisible())
        return QDialog::eventFilter(watched, event);
    // Only the first delivery of the key, to the focused control of this
    // form (or to the form itself when nothing has the focus); a key that
    // the control ignores comes back through its parents.
    auto *target = qobject_cast<QWidget *>(watched);
    QWidget *focused = QApplication::focusWidget();
    // This test also keeps a null target from the next line: an object that is not a widget equals
    // neither the focused widget nor this, so window() is not called on it.
    const bool first = focused ? target == focused : target == this;
    if (!first || target->window() != this)
        return QDialog::eventFilter(watched, event);

    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    if (!isEnterKey(*keyEvent))
        return QDialog::eventFilter(watched, event);

    QChar key(enterCharacter);
    guarded(this, [&] { FormKeyPress(this, key); });
    // FormKeyPress changes key through its reference: null swallows the event, while 13 left in
    // place lets the control receive it.
    return key.isNull();
}

void TCF_Global_Form7::FormKeyPress(QObject *, QChar &Key)
{
    if (Key != QChar(enterCharacter))
        return;

    if (auto *grid = qobject_cast<QTableView *>(QApplication::focusWidget());
        grid && grid->window() == this && grid->model()) {
        QAbstractItemModel *model = grid->model();
        const QModelIndex current = grid->currentIndex();
        const int fieldCount = model->columnCount(grid->rootIndex());
        const int column = current.isValid() ? current.column() : -1;
        const int row = current.isValid() ? current.row() : 0;
        // Wraps within the same row: with three columns, 0 goes to 1 and 2 goes back to 0. Without
        // a current cell, column is -1 and row 0, so the move lands on the first cell; the row
        // test below skips an empty grid.
        const int next = column < fieldCount - 1 ? column + 1 : 0;
        if (row < model->rowCount(grid->rootIndex()))
            grid->setCurrentIndex(model->index(row, next, grid->rootIndex()));
        // The grid gets its Enter as usual.
        return;
    }

    // Nulling the key keeps Enter from reaching QDialog, which would click a default button
    // besides the move of focus.
    Key = QChar();
    focusNextChild();
}

void TCF_Global_Form7::keyPressEvent(QKeyEvent *event)
{
    // A form is closed by its own commands, not by Escape.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog answers Escape with reject(), so the key must not get to its handler below.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TCF_Global_Form7::SetFlagField(FieldFlagsTable &DataSet, const QStringList &Field,
                                    ProviderFlags Flags)
{
    for (const QString &name : Field) {
        FieldFlags &field = DataSet.fieldByName(name);
        // Replaces the old set instead of adding to it, so calling this after SetFlagKey on the
        // same field loses the key flags unless Flags holds them.
        field.providerFlags = Flags;
        field.required = false;
    }
}

void TCF_Global_Form7::SetFlagKey(FieldFlagsTable &DataSet, const QStringList &Keys)
{
    // Without this return the loop would take InWhere off every field.
    if (Keys.isEmpty())
        return;
    for (FieldFlags &field : DataSet.fields()) {
        // A key name that matches no field raises no error here, and the fields not listed still
        // lose InWhere. They lose only that flag and keep the others they had.
        if (Keys.contains(field.name, Qt::CaseSensitive))
            field.providerFlags = ProviderFlags(ProviderFlag::InUpdate) | ProviderFlag::InWhere
                                  | ProviderFlag::InKey;
        else
            field.providerFlags &= ~ProviderFlags(ProviderFlag::InWhere);
    }
}

[[noreturn]] void TCF_Global_Form7::refuse(const QString &message, bool warning, QWidget *field)
{
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Information,
                    warning ? QStringLiteral("Aviso") : QStringLiteral("Informação"), message, QMessageBox::Ok, this);
    PortugueseDialogTexts::apply(box);
    box.exec();
    // Comes after exec(), because the modal box holds the focus while it is open.
    field->setFocus(Qt::OtherFocusReason);
    // Throwing, not returning, keeps the rest of the caller's handler from running, so refuse
    // belongs in code that runs under a guard.
    throw SilentAbort();
}

} // namespace r209
