/*
 * Opens a session on first use, either on a PostgreSQL server or on an embedded folder, and sends
 * statements to the matching reader. The "Database" parameter alone decides which, and `m_server`
 * is set just for the server kind, so a null pointer on an open connection means the embedded one.
 * Changing parameters closes the session first, and the next statement connects with the new ones.
 * `m_connecting` marks the time in which the after-connect handler runs on a session that is open
 * but not yet set up.
 */
#include "session/DatabaseConnection.h"

#include "base/Error.h"
#include "dataset/PostgresDataSetReader.h"
#include "dataset/SqliteDataSetReader.h"
#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/PostgresConnection.h"
#include "erpdb/PostgresConnectionText.h"

#include <QSqlDatabase>
#include <atomic>

namespace r209 {

namespace {

// Qt keeps connections in one process-wide registry, shared with the host
// and with other copies of this code in the process (the tool links it and
// also loads the plug-in), so the name carries the object's address too.
QString uniqueQtName(const QString &name, const void *owner)
{
    // Atomic because connections may be created on several threads; the number also separates
    // objects that reuse a freed address.
    static std::atomic<int> counter{0};
    return QStringLiteral("r209:%1:%2:%3").arg(name).arg(quintptr(owner), 0, 16).arg(++counter);
}

} // namespace

DatabaseConnection::DatabaseConnection(QString name)
    : m_name(std::move(name))
    , m_qtName(uniqueQtName(m_name, this))
{
}

DatabaseConnection::~DatabaseConnection()
{
    close();
}

void DatabaseConnection::setParams(const ConnectionParams &params)
{
    close();
    m_params = params;
}

void DatabaseConnection::setParam(const QString &name, const QString &value)
{
    close();
    m_params.setValue(name, value);
}

void DatabaseConnection::open()
{
    // Statements run by the after-connect handler come back here through server() and must not
    // connect again.
    if (m_open || m_connecting)
        return;
    // Runs before the parameters are read, so the handler can still fill in the folder, user or
    // password.
    if (m_beforeConnect)
        m_beforeConnect(*this);
    const QString location = m_params.value(ConnectionParams::Database);
    const QString user = m_params.value(ConnectionParams::UserName);
    const QString password = m_params.value(ConnectionParams::Password);
    if (PostgresConnectionText::namesServer(location))
        m_server = PostgresConnection::openSession(PostgresConnectionText::parse(location), user, password);
    else
        EmbeddedDatabase::openSession(m_qtName, location, user, password);
    // Marked open before the handler runs, since the handler's own statements need the session and
    // close() does nothing while this is false.
    m_open = true;
    m_connecting = true;
    try {
        if (m_afterConnect)
            m_afterConnect(*this);
    } catch (...) {
        m_connecting = false;
        close();
        throw;
    }
    m_connecting = false;
}

void DatabaseConnection::close()
{
    if (!m_open)
        return;
    // Cleared first, so a second close() returns at once.
    m_open = false;
    // A transaction ends with its connection.
    m_inTransaction = false;
    m_server.reset();
    EmbeddedDatabase::close(m_qtName);
}

SqlDialect DatabaseConnection::dialect() const
{
    // Read from the parameters and not from the session, so the dialect is known while the
    // connection is closed.
    return PostgresConnectionText::namesServer(m_params.value(ConnectionParams::Database)) ? SqlDialect::PostgreSql
                                                                                            : SqlDialect::Sqlite;
}

QString DatabaseConnection::folder() const
{
    return dialect() == SqlDialect::Sqlite ? m_params.value(ConnectionParams::Database) : QString();
}

QString DatabaseConnection::serverReached() const
{
    return m_server ? m_server->reached() : QString();
}

bool DatabaseConnection::closeIfLost()
{
    // During set-up a lost session is left to open(), whose catch block closes it and passes the
    // error on.
    if (!m_open || m_connecting || !m_server || !m_server->lost())
        return false;
    close();
    return true;
}

PostgresConnection *DatabaseConnection::server()
{
    open();
    return m_server.get();
}

MemoryDataSet DatabaseConnection::read(const QString &text, const QList<StatementBinding> &bindings,
                                       const QList<QMetaType> &declaredTypes)
{
    // server() has connected by the time it returns null, so the embedded read below finds its
    // session open.
    if (PostgresConnection *connection = server())
        return PostgresDataSetReader::read(connection->handle(), text, bindings, declaredTypes);
    // The `false` stops Qt from opening the connection by itself, which would bypass open() and
    // its handlers.
    return SqliteDataSetReader::read(QSqlDatabase::database(m_qtName, false), text, bindings, declaredTypes);
}

} // namespace r209
