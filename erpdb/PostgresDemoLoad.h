#pragma once

#include <QString>

namespace r209 {

class PostgresAdmin;

// The data of an embedded database (the demo's, made in a scratch folder)
// loaded into a server's new install: every data table copied with COPY,
// whose rows are no statement text, so the server's log never shows them.
class PostgresDemoLoad
{
public:
    // In `admin`'s transaction, while the installer still owns the tables
    // (before row-level security is forced on them); the server keeps its
    // own logons, role secret and clock row.
    static void copyFolder(const PostgresAdmin &admin, const QString &folder);
};

} // namespace r209
