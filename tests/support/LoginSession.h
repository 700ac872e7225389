#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>

class FixtureDatabase;

namespace r209 {
class PostgresConnection;
}

// A connection as the login alone sees an ERP database: the logon checked as
// the library checks it, then no role step and no session set-up; what an
// attacker with the login's password can do with a client of their own.
class LoginSession
{
public:
    // Throws r209::Error as the library's logon does.
    LoginSession(const FixtureDatabase &db, const QString &user, const QString &password);
    // A login of the server database named by `serverText`.
    LoginSession(const QString &serverText, const QString &user, const QString &password);
    ~LoginSession();
    LoginSession(const LoginSession &) = delete;
    LoginSession &operator=(const LoginSession &) = delete;

    // Runs `sql` (several statements on the server); the first column of the
    // last statement's first row as text ("t"/"f" for a server's booleans,
    // empty without a row), or a null string when it fails, the database's
    // message then in `error`.
    QString value(const QString &sql);
    // The rows of `table` matching `where`; -1 when the statement fails.
    int count(const QString &table, const QString &where = QStringLiteral("true"));
    // The server's role step as a client of one's own would run it, in the
    // transaction the session is in: a challenge, and `secret`'s answer.
    bool prove(const QString &secret);

    QString error;

private:
    QString m_name;
    QSqlDatabase m_embedded;
    std::unique_ptr<r209::PostgresConnection> m_server;
};
