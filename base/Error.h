#pragma once

#include <QString>
#include <QByteArray>
#include <exception>
#include <utility>

namespace r209 {

// The library's one exception type: a message meant for the user, in Portuguese.
// It never leaves the library: the C exports and the event-handler guard turn it
// into a return code or a message box. Header-only, so that the ERP database
// side (erpdb/) throws it without linking the client session library.
class Error : public std::exception
{
public:
    explicit Error(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace r209
