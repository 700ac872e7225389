#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

namespace r209 {

// The library's one exception type: a message meant for the user, in Portuguese.
// It never leaves the library: the C exports and the event-handler guard turn it
// into a return code or a message box.
class Error : public std::exception
{
public:
    explicit Error(QString message);
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace r209
