#pragma once

struct sqlite3;

namespace r209 {

// Text comparisons as the ERP's server makes them: UPPER and LOWER change
// every letter, LIKE tells capitals from small letters (with an optional
// ESCAPE), and a name in double quotes is always a column. SQLite differs on
// all three (its UPPER and LOWER stop at a to z, its LIKE ignores case, an
// unknown "name" becomes a text), and the search dialogs' conditions rely on
// the server's behaviour.
class ServerTextFunctions
{
public:
    // Registers them on a new connection, before any statement runs on it.
    static void install(sqlite3 *db);
};

} // namespace r209
