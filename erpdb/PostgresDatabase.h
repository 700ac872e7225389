#pragma once

#include <QSqlDatabase>
#include <QString>

namespace r209 {

class PostgresUri;

// Connections to the ERP database on a PostgreSQL server (Qt's QPSQL driver).
class PostgresDatabase
{
public:
    static inline const QString DriverName = QStringLiteral("QPSQL");
    // Seconds libpq waits for the server unless the URI says otherwise.
    static constexpr int DefaultConnectTimeout = 5;

    // Connects to the server named by `uri`. `user` and `password` are the
    // ERP logon; ERP user names are case-insensitive and their login roles
    // are lower case. An empty `user` takes the URI's own credentials (or
    // libpq's PGUSER/PGPASSWORD). Failures throw r209::Error naming host,
    // port and database only; a refused logon gives the same message as on
    // the embedded database.
    static QSqlDatabase open(const QString &connectionName, const PostgresUri &uri, const QString &user,
                             const QString &password);
    // The same for a user's session, which logs on only as a user it was
    // named: `user`, else the URI's. Without either, or with an empty
    // password, the logon is refused before connecting, instead of libpq
    // taking PGUSER, PGPASSWORD, ~/.pgpass or the system user; a server that
    // did not ask for the password is refused after connecting.
    static QSqlDatabase openSession(const QString &connectionName, const PostgresUri &uri, const QString &user,
                                    const QString &password);

    // True when the server side of an open connection is gone (server
    // restarted, backend terminated): a new connection is needed.
    static bool connectionLost(const QSqlDatabase &db);

    // The libpq connection of a QPSQL connection, or null.
    static void *nativeHandle(const QSqlDatabase &db);

    // The login role of an ERP user name.
    static QString roleNameOf(const QString &user) { return user.toLower(); }
};

} // namespace r209
