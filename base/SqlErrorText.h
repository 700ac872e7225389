#pragma once

#include <QString>

class QSqlError;

namespace r209 {

// The message of a database error as the user should read it: the server's
// own message, without the PostgreSQL client's "ERROR:" prefix, its context
// lines and the SQLSTATE Qt appends. SQLite messages pass unchanged.
class SqlErrorText
{
public:
    static QString of(const QSqlError &error);
};

} // namespace r209
