#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace r209 {

// A PostgreSQL connection URI in libpq's form,
// postgresql://[user[:password]@][host][:port]/dbname[?param=value&...]
// (postgres:// too; host= may name a Unix socket folder). What the URI leaves
// out, libpq takes from PGHOST, PGPORT, PGUSER, PGPASSWORD and PGDATABASE.
class PostgresUri
{
public:
    // True when `text` names a server rather than an embedded database folder.
    static bool isUri(const QString &text);
    // Throws r209::Error (without the text, which may hold a password) when
    // `text` is no such URI.
    static PostgresUri parse(const QString &text);

    QString host;     // empty: libpq's default
    int port = 0;     // 0: libpq's default
    QString database; // empty: libpq's default
    QString user;
    QString password;
    // Other parameters, handed to libpq as they are (sslmode, connect_timeout...).
    QList<QPair<QString, QString>> options;

    QString option(const QString &name) const;

    // The URI `text` without its user and password: what may be kept in the
    // settings file as the database of a saved logon.
    static QString withoutCredentials(const QString &text);

    // Host, port and database with libpq's defaults filled in (PGHOST,
    // PGPORT, PGDATABASE, the default socket folder and port).
    QString effectiveHost() const;
    int effectivePort() const;
    QString effectiveDatabase() const;

    // "host HOST, porta PORT, banco DB" with libpq's defaults filled in; never
    // the user or the password. For messages and logs.
    QString describe() const;
};

} // namespace r209
