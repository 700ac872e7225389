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
    // `sqlState`: the SQLSTATE of a server statement's failure, for the
    // callers that tell some failures apart; empty otherwise.
    explicit Error(QString message, QString sqlState = QString())
        : m_message(std::move(message))
        , m_sqlState(std::move(sqlState))
        , m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const noexcept { return m_message; }
    const QString &sqlState() const noexcept { return m_sqlState; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QString m_sqlState;
    QByteArray m_utf8;
};

} // namespace r209
