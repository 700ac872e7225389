#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace r209 {

// A PostgreSQL server named in libpq's own connection syntax: a URI
// (postgresql://[user[:password]@][host][:port][,...]/dbname[?param=value&...],
// postgres:// too) or a keyword/value string ("host=db1,db2 port=5432
// dbname=erp target_session_attrs=read-write"). libpq itself reads it when
// connecting (host and port lists, service=, target_session_attrs, TLS
// parameters...); this class only tells a server from an embedded folder,
// reads the few values the client needs and describes it for messages.
class PostgresConnectionText
{
public:
    // True when `text` names a server rather than an embedded database
    // folder: it starts with postgresql:// or postgres://, or it is a
    // keyword/value string whose every keyword is one of libpq's. Anything
    // else is a folder, "=" in its name or not ("./host=x" for a folder
    // whose whole name reads as such a string).
    static bool namesServer(const QString &text);
    // Throws r209::Error (without the text, which may hold a password) when
    // libpq cannot read `text`.
    static PostgresConnectionText parse(const QString &text);

    const QString &text() const { return m_text; }
    // The value the text gives `keyword` (libpq's keyword: "user",
    // "password", "host", "port", "dbname", "target_session_attrs"...);
    // empty when the text leaves it out.
    QString value(const QString &keyword) const;
    QString user() const { return value(QStringLiteral("user")); }
    QString password() const { return value(QStringLiteral("password")); }

    // "host HOST, porta PORT, banco DB", with libpq's defaults filled in
    // (PGHOST, PGPORT, PGDATABASE, the default socket folder and port); host
    // and port lists as given. Never the user or the password. For messages
    // about a server not reached yet; a connection names the one it reached.
    QString describe() const;
    // The same server without user and password: what may be kept in the
    // settings file. A URI stays a URI.
    QString withoutCredentials() const;

private:
    QString m_text;
    QList<QPair<QString, QString>> m_values; // the keywords the text sets
};

} // namespace r209
