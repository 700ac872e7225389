#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace r209 {

// Shows a handler's error the way the application reports any unhandled error:
// a modal critical message box with the message and a single OK button,
// parented to `parent` (may be null).
void reportHandlerError(QWidget *parent, const QString &message);

// Runs one event handler. No exception leaves it, because none may unwind
// through Qt's event loop:
//  - SilentAbort ends the handler quietly;
//  - r209::Error and any other std::exception are shown in a message box;
//  - anything else is shown as an unknown error.
// Every slot of our forms is connected through connectGuarded() below, and
// every event override runs its body through guarded() itself.
// Returns true when the handler ran to its end, false when it stopped with an
// exception (silent or not).
template<typename Handler>
bool guarded(QWidget *parent, Handler &&handler) noexcept;

namespace detail {
// Classifies the exception in flight and reports it; called from the catch
// block of guarded() so that the template stays small.
void reportCurrentException(QWidget *parent) noexcept;
} // namespace detail

template<typename Handler>
bool guarded(QWidget *parent, Handler &&handler) noexcept
{
    try {
        std::invoke(std::forward<Handler>(handler));
        return true;
    } catch (...) {
        detail::reportCurrentException(parent);
        return false;
    }
}

// The one way our forms connect a signal to a handler: the handler runs
// through guarded(), with the receiver (when it is a widget) as the parent of
// any error box. `handler` is a member function of the receiver that takes the
// first arguments of the signal (or none), or a callable taking no arguments
// for the rare handler that needs values the signal does not carry.
//     connectGuarded(B_OK, &QToolButton::clicked, this, &TF_Dialog::B_OKClick);
//     connectGuarded(edit, &TNumEdit::keyDown, this, &TF_Form::edtKeyDown);
//     connectGuarded(action, &QAction::triggered, this, [this] { Visualiza1Click(Visualiza1); });
namespace detail {
template<typename Receiver>
QWidget *errorParent(Receiver *receiver)
{
    if constexpr (std::is_base_of_v<QWidget, Receiver>)
        return receiver;
    else
        return nullptr;
}
} // namespace detail

template<typename Sender, typename Signal, typename Receiver, typename Result, typename Class,
         typename... Args>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Receiver *receiver,
                                       Result (Class::*handler)(Args...))
{
    static_assert(std::is_base_of_v<Class, Receiver>, "the handler must be a member of the receiver");
    return QObject::connect(sender, signal, receiver, [receiver, handler](Args... args) {
        guarded(detail::errorParent(receiver), [&] { (receiver->*handler)(std::forward<Args>(args)...); });
    });
}

template<typename Sender, typename Signal, typename Receiver, typename Handler>
    requires std::is_invocable_v<Handler &>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Receiver *receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, [receiver, handler = std::move(handler)]() mutable {
        guarded(detail::errorParent(receiver), handler);
    });
}

} // namespace r209
