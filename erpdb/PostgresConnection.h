#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct pg_conn;

namespace r209 {

class PostgresConnectionText;

// A connection to the ERP database on a PostgreSQL server, opened by libpq
// itself from the connection text (PQconnectdbParams with expand_dbname), so
// that every part of libpq's syntax works: host and port lists,
// target_session_attrs, service=, connect_timeout, TLS parameters. Nothing
// runs on it at connect: no setting outlives a statement's transaction, so a
// transaction-mode connection pooler may hand each transaction another
// server backend. The server's notices go to Qt's log (category
// r209.postgresql), never to stderr.
class PostgresConnection
{
public:
    // Seconds libpq waits for each server unless the text says otherwise.
    static constexpr int DefaultConnectTimeout = 5;

    // A user's session, which logs on only as a user it was named: `user`
    // (an ERP user name, whose login role is lower case), else the text's.
    // Without either, or with an empty password, the logon is refused
    // before connecting, instead of libpq taking PGUSER, PGPASSWORD,
    // ~/.pgpass or the system user; a server that let the login in without
    // asking for the password is refused after connecting. A refused logon
    // gives the same message as on the embedded database. Throws r209::Error.
    static std::unique_ptr<PostgresConnection> openSession(const PostgresConnectionText &text, const QString &user,
                                                           const QString &password);
    // The administrator's connection that installs and upgrades: the
    // text's own credentials (or libpq's environment). Asks libpq for a
    // read-write server when the text names no target_session_attrs, and
    // refuses a read-only replica with a message saying so.
    static std::unique_ptr<PostgresConnection> openAdmin(const PostgresConnectionText &text);

    // The login role of an ERP user name.
    static QString roleNameOf(const QString &user) { return user.toLower(); }

    ~PostgresConnection();
    PostgresConnection(const PostgresConnection &) = delete;
    PostgresConnection &operator=(const PostgresConnection &) = delete;

    pg_conn *handle() const { return m_connection; }
    // "host HOST, porta PORT, banco DB" of the server reached.
    QString reached() const;
    // True when the server side is gone (server restarted, backend
    // terminated): a new connection is needed.
    bool lost() const;

    // Runs `sql` (one statement or several, no parameters); throws
    // r209::Error with the server's message, led by `what` when given.
    void execute(const QString &sql, const QString &what = QString()) const;
    // The rows of one statement with `values` bound to $1, $2..., each value
    // as text (a null string is NULL, a null cell an empty string). Without
    // values `sql` may hold several statements; the rows are the last one's.
    QList<QStringList> rows(const QString &sql, const QStringList &values = {}) const;
    // The first column of the first row; empty when there is none.
    QString value(const QString &sql, const QStringList &values = {}) const;
    // COPY FROM STDIN into `target` ("schema.table(columns)"): `nextRow`
    // appends one row in COPY's text format and returns false when there is
    // none left. The rows are no statement text: the server's log never
    // shows them.
    void copyIn(const QString &target, const std::function<bool(QByteArray &)> &nextRow) const;

    // The message of the connection's last failure, as one line.
    QString lastError() const;

private:
    explicit PostgresConnection(pg_conn *connection);

    pg_conn *m_connection;
};

} // namespace r209
