#pragma once

#include "base/SqlDialect.h"
#include "dataset/MemoryDataSet.h"
#include "dataset/StatementBinding.h"
#include "session/ConnectionParams.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <functional>
#include <memory>

namespace r209 {

class PostgresConnection;

// A database connection with a parameter list, connected on demand: a query
// that runs while the connection is closed opens it first, and changing a
// parameter while it is open closes it. The after-connect event runs right
// after every connect; if it fails the connection is closed again, so no
// statement ever runs on a session that was not set up. The database is an
// embedded folder or a PostgreSQL server, by what the "Database" parameter
// names (see PostgresConnectionText::namesServer).
//
// Statements run through SessionTransaction, which keeps each one (or a
// report's several) inside a transaction of the session.
class DatabaseConnection
{
public:
    explicit DatabaseConnection(QString name);
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection &) = delete;
    DatabaseConnection &operator=(const DatabaseConnection &) = delete;

    const QString &name() const { return m_name; }

    const ConnectionParams &params() const { return m_params; }
    void setParams(const ConnectionParams &params);
    QString param(const QString &name) const { return m_params.value(name); }
    void setParam(const QString &name, const QString &value);

    void setBeforeConnect(std::function<void(DatabaseConnection &)> handler) { m_beforeConnect = std::move(handler); }
    void setAfterConnect(std::function<void(DatabaseConnection &)> handler) { m_afterConnect = std::move(handler); }

    bool isOpen() const { return m_open; }
    // Connects and runs the after-connect event. Throws r209::Error.
    void open();
    void close();

    SqlDialect dialect() const;
    // The embedded database's folder; empty for a server.
    QString folder() const;
    // "host H, porta P, banco D" of the server the open connection reached
    // (of a host list, the one libpq chose); empty for a folder or closed.
    QString serverReached() const;

    // The session's current company. On a server every transaction sets it
    // for itself from this value (nothing outlives a transaction there); the
    // embedded session keeps it in its routines as well.
    double company() const { return m_company; }
    void setCompany(double company) { m_company = company; }

    // After a statement failed: true when the server side of the session is
    // gone (server restarted, backend terminated). The connection is then
    // closed, so that the next statement connects and sets the session up
    // again.
    bool closeIfLost();

private:
    friend class SessionTransaction;

    // One statement on the open session, connecting first (SessionTransaction
    // keeps it inside a transaction). Throws r209::Error.
    MemoryDataSet read(const QString &text, const QList<StatementBinding> &bindings, const QList<QMetaType> &declaredTypes);
    // The server connection, connecting first; null on an embedded database.
    PostgresConnection *server();

    QString m_name;
    QString m_qtName;
    ConnectionParams m_params;
    std::function<void(DatabaseConnection &)> m_beforeConnect;
    std::function<void(DatabaseConnection &)> m_afterConnect;
    std::unique_ptr<PostgresConnection> m_server;
    double m_company = 0;
    bool m_open = false;
    bool m_connecting = false;
    bool m_inTransaction = false;
};

} // namespace r209
