#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QMenu;
class QWidget;

namespace r209 {

// Gives the shortcuts of context menus precedence over the controls, the
// way the search dialogs expect: a key goes first to the menu of the focused
// control, then to the menus of its parents up to the dialog, and only then
// to the control. So Enter in the word box searches while Enter anywhere
// else confirms, without two Qt shortcuts on one key competing.
class MenuKeyRouter : public QObject
{
    Q_OBJECT
public:
    // Routes keys of `dialog` and of every widget inside it.
    explicit MenuKeyRouter(QWidget *dialog);

    // `menu` is the context menu of `widget` (shown on right click as well).
    void setMenu(QWidget *widget, QMenu *menu);
    // Watches widgets created after the router.
    void watch(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool route(QWidget *focus, const QKeyEvent &key);

    QWidget *m_dialog;
    QHash<QWidget *, QPointer<QMenu>> m_menus;
};

} // namespace r209
