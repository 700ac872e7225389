/*
 * Converts the message to UTF-8 once, so what() can hand out a pointer without allocating.
 */
#include "session/Error.h"

namespace r209 {

Error::Error(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

} // namespace r209
