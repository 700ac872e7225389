#pragma once

#include "session/ConnectionParams.h"
#include "base/SqlDialect.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace r209 {

// A database connection with a parameter list, connected on demand: a query
// that runs while the connection is closed opens it first, and changing a
// parameter while it is open closes it. The after-connect event runs right
// after every connect; if it fails the connection is closed again, so no
// statement ever runs on a session that was not set up.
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
    void open();
    void close();

    // The open database, connecting first when needed. Throws r209::Error.
    QSqlDatabase database();
    // A folder names the embedded database, a postgresql:// URI a server.
    SqlDialect dialect() const;

    // After a statement failed: true when the server side of the session is
    // gone (server restarted, backend terminated). The connection is then
    // closed, so that the next statement connects and sets the session up
    // again.
    bool closeIfLost();

private:
    QString m_name;
    QString m_qtName;
    ConnectionParams m_params;
    std::function<void(DatabaseConnection &)> m_beforeConnect;
    std::function<void(DatabaseConnection &)> m_afterConnect;
    bool m_open = false;
    bool m_connecting = false;
};

} // namespace r209
