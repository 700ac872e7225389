#pragma once

#include "dataset/MemoryDataSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>

namespace r209 {
class TGlobal_Library;
}

// A fresh ERP database for one test: one user, and a writable connection for
// the test's own rows. Either an embedded database in a temporary folder (a
// cheap password hash), or a database of its own on the test PostgreSQL
// server named by $R209_TEST_PG_URI (./test starts one), made from a template
// that holds the installed ERP objects.
//
// Tests that touch a database run one body over both: their
// initTestCase_data() calls addBackendRows(), their init() calls
// takeBackendOfGlobalRow(), and every fixture made with the default
// constructor then takes the backend of the current global row.
class FixtureDatabase
{
public:
    enum class Backend { Embedded, Server };

    static inline const QString User = QStringLiteral("TESTE");
    static inline const QString Password = QStringLiteral("senha-de-teste");

    FixtureDatabase();
    explicit FixtureDatabase(Backend backend);
    ~FixtureDatabase();
    FixtureDatabase(const FixtureDatabase &) = delete;
    FixtureDatabase &operator=(const FixtureDatabase &) = delete;

    // The global data rows "embedded" and "postgresql" (column "backend").
    static void addBackendRows();
    // Reads the current global row's backend (call from init()).
    static void takeBackendOfGlobalRow();
    // The backend of the global row the running test took; Embedded without rows.
    static Backend currentBackend();
    // The server's superuser URI; fails the test run when no server is set.
    static QString serverUri();
    // The same URI for another database; without the superuser name unless `keepUser`.
    static QString serverUriFor(const QString &database, bool keepUser);
    // The ways ./test's servers reach a database of the primary: itself, its
    // streaming hot standby, and PgBouncer in session and in transaction
    // pool mode (scripts/pgcluster.sh starts them all).
    enum class Route { Primary, Standby, SessionPool, TransactionPool };
    // The server location `location` (a URI of the test server, as
    // location() gives one) reached by `route`: the same database, user and
    // parameters, that route's socket folder and port.
    static QString routed(const QString &location, Route route);
    // The same with a host list: the routes' socket folders and ports in
    // the order given, and `attrs` as target_session_attrs when given.
    static QString onHosts(const QString &location, const QList<Route> &routes, const QString &attrs = QString());
    // The port of a route.
    static QString portOf(Route route);
    // Waits until the standby has replayed what the primary has written so
    // far; throws r209::Error when it has not within 30 seconds.
    static void waitForStandby();
    // Runs `work` while holding the server-wide lock that test processes
    // take around installs (login roles are shared by the whole server).
    static void withServerLock(const std::function<void()> &work);
    // Runs one statement on the server's postgres database as the superuser.
    static void execOnServer(const QString &sql);
    // Runs `stop` (pg_cancel_backend, pg_terminate_backend) on server
    // process `backend` once that process is inside pg_sleep, so that the
    // statement stopped is the sleeping one; throws r209::Error when it has
    // not begun to sleep within 30 seconds. For a thread of its own, beside
    // the one that waits on the sleeping statement.
    static void stopWhenSleeping(const QString &stop, qlonglong backend);
    // A connection of Qt's PostgreSQL driver to the server database named by
    // a test URI (postgresql://[user@]/db?host=DIR&port=P), as its user or
    // the given one: the tests' own way to the server, beside the library's.
    // Close it with EmbeddedDatabase::close.
    static QSqlDatabase openServer(const QString &connectionName, const QString &uri, const QString &user = QString(),
                                   const QString &password = QString());
    // A new, empty database `name` of the server (dropped first when there);
    // returns its superuser URI.
    static QString emptyServerDatabase(const QString &name);

    Backend backend() const { return m_backend; }
    bool isServer() const { return m_backend == Backend::Server; }
    // Where the database is: the folder, or the server URI (no credentials),
    // as SERVER NAME and --db take it. folder() is the older name.
    QString location() const { return m_location; }
    QString folder() const { return m_location; }
    // A location named after this one that holds no database: `relative`
    // under the folder, or on the server the database "<name>/<relative>".
    QString locationWithin(const QString &relative) const;
    QSqlDatabase admin();

    // Runs one statement with positional values; throws r209::Error on failure.
    void exec(const QString &sql, const QVariantList &values = {});
    void setClockOffset(qint64 seconds);
    void allowCompany(int code, const QString &user = User);

    // Points the data module's main connection at this database as the test
    // user (it connects when first used), with a DEFAULT COMPANY when given.
    void logOn(r209::TGlobal_Library &library, const QString &defaultCompany = QString()) const;

    // A connection text as a host writes it (CR LF lines).
    QByteArray connectionText(const QString &defaultCompany = QString()) const;

    // Adds a user who may log on with `password`; on the server a login role
    // of the whole server, made as the installer makes one.
    void addUser(const QString &user, const QString &password);
    // The settings key of this database's role secret: the embedded
    // databases' role password, or the server install's own secret.
    QString roleSecretKey();
    // On the server, the install's reading role, which every login holds.
    QString readerRole();
    // Creates the ERP database again where this one is, as `r209 db create`
    // would; throws r209::Error.
    void createAgain(const QString &user, const QString &password) const;
    // How a statement of this backend calls the ERP routine `name`, given by
    // its name in the server's schema zovek ("formata_cnpj", "usuario",
    // "to_number"), as the library's statements call it (SqlCatalog::routine).
    QString routine(const QString &name) const;
    // The values `stored` (SQL literals) of a temporary column declared
    // `declared` ("NUMBER(4,0)", "DATE", "INTEGER", "REAL", "TEXT"), read back
    // as the library's data sets read a query. On the server the column takes
    // the server's own type: numeric(p,s), timestamp(0), bigint, double
    // precision, text. Throws r209::Error when the values cannot be stored
    // or read.
    r209::MemoryDataSet readDeclared(const QString &declared, const QStringList &stored);

private:
    void createOnServer();

    Backend m_backend;
    QTemporaryDir m_dir;
    QString m_location;
    QString m_serverDatabase;
    QString m_connectionName;
};
