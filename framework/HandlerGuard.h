#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

class QWidget;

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
// Every slot and event override of our forms runs its body through this:
//     connect(button, &QAbstractButton::clicked, this, [this] {
//         guarded(this, [&] { onSomething(); });
//     });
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

} // namespace r209
