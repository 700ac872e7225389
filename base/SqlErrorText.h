#pragma once

#include <QString>

class QSqlError;

namespace r209 {

// The message of a database error as the user should read it: the server's
// own message, without the PostgreSQL client's "ERROR:" prefix, its context
// lines and the SQLSTATE; a statement stopped from outside in Portuguese.
// SQLite messages pass unchanged.
class SqlErrorText
{
public:
    // `message` as the database gave it, `sqlState` its SQLSTATE (empty for SQLite).
    static QString of(const QString &message, const QString &sqlState);
    static QString of(const QSqlError &error);
};

} // namespace r209
