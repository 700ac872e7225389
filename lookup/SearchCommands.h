#pragma once

#include <QObject>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace r209 {

class MenuKeyRouter;

// The toolbar and the context menus the search dialogs share, with the key
// routing that gives the menus' shortcuts precedence. The dialog connects
// the buttons and actions to its own handlers.
class SearchCommands : public QObject
{
    Q_OBJECT
public:
    explicit SearchCommands(QWidget *dialog);

    QToolBar *toolBar;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QToolButton *B_Localiza;
    QAction *B_LocalizaItem; // B_Localiza's place on the toolbar (hides it)

    QMenu *PopupMenu1;       // the dialog's and the grid's menu
    QAction *Pesquisar1;     // "&Localizar", F3
    QAction *OK1;            // "OK", Enter
    QAction *Cancela1;       // "Cancela", Esc
    QMenu *PopupMenu2;       // the word box's menu
    QAction *Localizar1;     // "Localizar", Enter

    // Call once every control of the dialog exists.
    void attachMenus(QWidget *grid, QWidget *wordBox);

private:
    QWidget *m_dialog;
    MenuKeyRouter *m_router = nullptr;
};

} // namespace r209
