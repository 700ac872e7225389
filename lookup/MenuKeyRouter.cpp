/*
 * Catches key presses before the focused widget gets them and looks for a menu action with that
 * shortcut, from the widget up through its parents to the dialog. The first match ends the search:
 * an enabled action is triggered and the key swallowed, a disabled one leaves the key to the
 * control.
 */
#include "lookup/MenuKeyRouter.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace r209 {

MenuKeyRouter::MenuKeyRouter(QWidget *dialog)
    : QObject(dialog)
    , m_dialog(dialog)
{
    watch(dialog);
}

void MenuKeyRouter::watch(QWidget *widget)
{
    // An event filter sees only the events of the object it is installed on, so each descendant
    // needs its own; children added later are not covered until watch() is called for them.
    widget->installEventFilter(this);
    const QList<QWidget *> children = widget->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->installEventFilter(this);
}

void MenuKeyRouter::setMenu(QWidget *widget, QMenu *menu)
{
    m_menus.insert(widget, menu);
    // A scroll area gets its context-menu events through its viewport.
    auto *area = qobject_cast<QAbstractScrollArea *>(widget);
    QWidget *target = area ? area->viewport() : widget;
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context, so deleting it also ends the connection.
    connect(target, &QWidget::customContextMenuRequested, menu,
            [target, menu](const QPoint &pos) { menu->popup(target->mapToGlobal(pos)); });
}

bool MenuKeyRouter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Popups (an open drop-down list) are windows of their own and keep their keys.
    if (!widget || widget->window() != m_dialog)
        return false;
    return route(widget, *static_cast<QKeyEvent *>(event));
}

bool MenuKeyRouter::route(QWidget *focus, const QKeyEvent &key)
{
    if (key.key() == Qt::Key_unknown || key.key() == 0)
        return false;
    // The keypad's Enter is the same key as Return for the menus.
    const int code = key.key() == Qt::Key_Enter ? Qt::Key_Return : key.key();
    // The keypad flag is dropped, so keypad Enter equals a plain Return shortcut; Shift or Ctrl
    // stay and make it a different key.
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(code)));
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        // A deleted menu reads as null here and the search goes on with the parent.
        const QPointer<QMenu> menu = m_menus.value(w);
        if (menu) {
            const QList<QAction *> actions = menu->actions();
            for (QAction *action : actions) {
                if (action->isSeparator() || action->shortcut() != pressed)
                    continue;
                if (!action->isEnabled())
                    return false;
                action->trigger();
                return true;
            }
        }
        if (w == m_dialog)
            break;
    }
    return false;
}

} // namespace r209
