#pragma once

#include <QSqlDatabase>

namespace r209 {

// The search dialogs' conditions are written for the ERP's server: UPPER and
// LOWER change every letter, LIKE tells capitals from small letters, and a
// name in double quotes is always a column. The embedded SQLite database
// differs on all three (its UPPER and LOWER stop at a to z, its LIKE ignores
// case, an unknown "name" becomes a text), so its connection gets the
// server's behaviour here before a search runs on it.
class OracleSqlFunctions
{
public:
    // Idempotent; cheap once done. While another statement is still active
    // on the connection SQLite refuses the replacement and the call leaves it
    // for the next time. Throws r209::Error when `db` is not an SQLite
    // connection or registering fails otherwise.
    static void ensureInstalled(const QSqlDatabase &db);
};

} // namespace r209
