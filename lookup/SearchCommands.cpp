/*
 * Builds the toolbar and the two context menus as children of the dialog, and on request ties the
 * menus to their widgets through a MenuKeyRouter. Construction and attachMenus() are separate
 * steps, because the router watches only the widgets that exist when it is created.
 */
#include "lookup/SearchCommands.h"

#include "lookup/MenuKeyRouter.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace r209 {

namespace {

QToolButton *toolButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    // A click leaves the focus in the grid or the word box, where the user was working.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QAction *menuItem(QMenu *menu, const QString &name, const QString &text, const QKeySequence &key)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    action->setShortcut(key);
    // Shown in the menu only; MenuKeyRouter delivers the key.
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

} // namespace

// Members are initialised in the order of the class declaration, so toolBar has to stay declared
// ahead of the buttons, which take it as parent.
SearchCommands::SearchCommands(QWidget *dialog)
    : QObject(dialog)
    , toolBar(new QToolBar(dialog))
    , B_OK(toolButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), toolBar))
    , B_Cancela(toolButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), toolBar))
    , B_Localiza(toolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"), toolBar))
    , PopupMenu1(new QMenu(dialog))
    , PopupMenu2(new QMenu(dialog))
    , m_dialog(dialog)
{
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->addWidget(B_OK);
    toolBar->addWidget(B_Cancela);
    toolBar->addSeparator();
    // A toolbar hides an embedded widget through the action returned here, not through the
    // widget's own visibility.
    B_LocalizaItem = toolBar->addWidget(B_Localiza);
    // The dialog's Word_SearchChange() enables it once there is a word.
    B_Localiza->setEnabled(false);

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = menuItem(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), Qt::Key_F3);
    PopupMenu1->addSeparator();
    OK1 = menuItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), Qt::Key_Return);
    Cancela1 = menuItem(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape);

    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = menuItem(PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("Localizar"), Qt::Key_Return);
}

void SearchCommands::attachMenus(QWidget *grid, QWidget *wordBox)
{
    m_router = new MenuKeyRouter(m_dialog);
    m_router->setMenu(m_dialog, PopupMenu1);
    m_router->setMenu(grid, PopupMenu1);
    m_router->setMenu(wordBox, PopupMenu2);
}

} // namespace r209
