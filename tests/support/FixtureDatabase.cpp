/*
 * Gives a test a throwaway ERP database on either backend and opens connections to it. An embedded
 * fixture installs into a folder; a server fixture copies a template that is installed once, under
 * an advisory lock shared by the test processes, and drops its copy in the destructor. One counter
 * keeps the names of connections, databases and tables apart. Handles to a helper's connection
 * live in an inner block that ends before close() gets the name, because Qt complains when a
 * connection is removed while handles to it exist.
 */
#include "FixtureDatabase.h"

#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/PostgresConnection.h"
#include "erpdb/PostgresInstaller.h"
#include "erpdb/RoleProof.h"
#include "erpdb/ScramVerifier.h"
#include "base/SqlErrorText.h"
#include "session/ConnectionParams.h"
#include "base/Error.h"
#include "session/LibrarySettings.h"
#include "session/SqlCatalog.h"
#include "session/TGlobal_Library.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>

namespace {
// Iterations for the password hashes of embedded users; each embedded fixture makes at least one,
// so a high count would slow every test that builds one.
constexpr int CheapHashIterations = 1000;
// Connection names; the server's stoppers take theirs on threads of their own.
std::atomic<int> fixtureCounter = 0;

} // namespace

// Swaps only the database in the test server's URI; a host and port given in its query stay.
// Without the user it is the form handed out as a location, since log-ons bring their credentials
// separately.
QString FixtureDatabase::serverUriFor(const QString &database, bool keepUser)
{
    QUrl url(FixtureDatabase::serverUri());
    url.setPath(QLatin1Char('/') + database);
    if (!keepUser)
        url.setUserInfo(QString());
    return url.toString(QUrl::FullyEncoded);
}

namespace {

// For statements without bound values. The statement goes into the error's message, so a set-up
// step that fails names itself.
void run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw r209::Error(r209::SqlErrorText::of(q.lastError()) + QStringLiteral(" in ") + sql);
}

QSqlDatabase openDatabaseOnServer(const QString &connectionName, const QString &database)
{
    return FixtureDatabase::openServer(connectionName, FixtureDatabase::serverUriFor(database, true));
}

// Asks `condition` (a statement of one boolean) again until it holds, for
// 30 seconds at most; false when it never did. Each ask is a transaction of
// its own, so views of the server's state (pg_stat_activity) are read anew.
bool holdsWithin30s(QSqlDatabase &db, const QString &condition)
{
    QSqlQuery q(db);
    const QDeadlineTimer deadline(30000);
    for (;;) {
        // A statement that gives no row is an error here, not a condition that does not hold yet.
        if (!q.exec(condition) || !q.next())
            throw r209::Error(r209::SqlErrorText::of(q.lastError()) + QStringLiteral(" in ") + condition);
        if (q.value(0).toBool())
            return true;
        // Looked at only after an answer, so the condition is asked at least once, and once more
        // after the last pause.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
}

// The template's name carries a digest of the installer's SQL files (the
// resources this build links), so a server kept between builds never hands
// out copies of an older schema: a changed schema makes a template of its own.
const QString &templateDatabase()
{
    static const QString name = [] {
        QCryptographicHash digest(QCryptographicHash::Sha256);
        QDirIterator files(QStringLiteral(":/erpdb/sql"), QDir::Files, QDirIterator::Subdirectories);
        QStringList paths;
        while (files.hasNext())
            paths.append(files.next());
        // With no files the digest would be that of nothing, and differing schemas would share one
        // template.
        if (paths.isEmpty())
            throw r209::Error(QStringLiteral("Os arquivos SQL do instalador não estão no teste."));
        // The digest depends on the order of the files and a directory walk promises none; sorted,
        // the same files give the same name in each process.
        paths.sort();
        for (const QString &path : std::as_const(paths)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw r209::Error(QStringLiteral("Não foi possível ler %1").arg(path));
            digest.addData(path.toUtf8());
            // The zero byte marks where the path ends, as the one below does for the content.
            // Without it, path "ab" with content "c" and path "a" with content "bc" would feed the
            // same bytes.
            digest.addData(QByteArrayView("\0", 1));
            digest.addData(file.readAll());
            digest.addData(QByteArrayView("\0", 1));
        }
        // 16 hex digits keep the name at 28 characters, or 33 with the suffix used while building,
        // well within PostgreSQL's 63 bytes.
        return QStringLiteral("r209_modelo_") + QString::fromLatin1(digest.result().toHex().left(16));
    }();
    return name;
}

// The template database with the ERP objects installed, made once per
// server and schema; test processes running at once take turns through an
// advisory lock.
void ensureTemplate()
{
    // Spares later fixtures of this process the lock and the connection. It is set only after the
    // work succeeded, so a failed installation is tried again by the next fixture.
    static bool ready = false;
    if (ready)
        return;
    FixtureDatabase::withServerLock([] {
        const QString name = QStringLiteral("fixture-template");
        // The template is built under this interim name and renamed at the end. The check below
        // asks for the final name alone, so an installation broken off half-way is not taken for a
        // finished template.
        const QString building = templateDatabase() + QStringLiteral("_novo");
        {
            QSqlDatabase db = openDatabaseOnServer(name, QStringLiteral("postgres"));
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(templateDatabase())))
                throw r209::Error(r209::SqlErrorText::of(q.lastError()));
            if (!q.next()) {
                // Clears what a broken-off build left behind; FORCE also ends sessions still
                // connected to it.
                run(db, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
                run(db, QStringLiteral("CREATE DATABASE %1").arg(building));
                r209::PostgresInstaller::create(FixtureDatabase::serverUriFor(building, true), FixtureDatabase::User,
                                                FixtureDatabase::Password, &r209::LibrarySettings::setRoleSecret);
                // PostgreSQL renames a database only while nobody is connected to it, so this runs
                // from the postgres database and after the installer has returned.
                run(db, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, templateDatabase()));
            }
        }
        r209::EmbeddedDatabase::close(name);
    });
    ready = true;
}

} // namespace

// The lock belongs to the session, so the server frees it even when the process dies. Advisory
// locks count per database, which is why each taker connects to postgres. The work must not call
// this function again: the inner call would open a second session and wait for the first without
// end.
void FixtureDatabase::withServerLock(const std::function<void()> &work)
{
    const QString name = QStringLiteral("fixture-lock-%1").arg(++fixtureCounter);
    {
        QSqlDatabase db = openDatabaseOnServer(name, QStringLiteral("postgres"));
        run(db, QStringLiteral("SELECT pg_advisory_lock(209)"));
        try {
            work();
        } catch (...) {
            // Given back before the exception goes on, so that other test processes need not wait
            // for this session to end.
            run(db, QStringLiteral("SELECT pg_advisory_unlock(209)"));
            throw;
        }
        run(db, QStringLiteral("SELECT pg_advisory_unlock(209)"));
    }
    r209::EmbeddedDatabase::close(name);
}

namespace {

// The URI ./test exported for a route.
QUrlQuery routeQuery(FixtureDatabase::Route route)
{
    using Route = FixtureDatabase::Route;
    const char *variable = route == Route::Primary       ? "R209_TEST_PG_URI"
                         : route == Route::Standby       ? "R209_TEST_PG_STANDBY_URI"
                         : route == Route::SessionPool   ? "R209_TEST_PGBOUNCER_SESSION_URI"
                                                         : "R209_TEST_PGBOUNCER_TRANSACTION_URI";
    const QString target = qEnvironmentVariable(variable);
    if (target.isEmpty())
        throw r209::Error(QStringLiteral("%1 não definido: ./test (scripts/pgcluster.sh) inicia o servidor, a réplica e o PgBouncer.")
                              .arg(QLatin1String(variable)));
    // The URIs carry host and port as query items, and that is where the callers read them.
    return QUrlQuery(QUrl(target));
}

} // namespace

QString FixtureDatabase::portOf(Route route)
{
    return routeQuery(route).queryItemValue(QStringLiteral("port"));
}

QString FixtureDatabase::routed(const QString &location, Route route)
{
    return onHosts(location, {route});
}

// Changes where a location leads and keeps its database and user. Several routes become
// comma-separated lists in the order given, which libpq tries in turn: routes on ports 5432 and
// 5433 give port=5432,5433. With attrs set, libpq also passes over servers that do not match, such
// as a standby when read-write is asked for.
QString FixtureDatabase::onHosts(const QString &location, const QList<Route> &routes, const QString &attrs)
{
    QStringList hosts;
    QStringList ports;
    for (const Route route : routes) {
        const QUrlQuery by = routeQuery(route);
        hosts.append(by.queryItemValue(QStringLiteral("host")));
        ports.append(by.queryItemValue(QStringLiteral("port")));
    }
    QUrl url(location);
    QUrlQuery query(url);
    // Taken out first because addQueryItem appends: the old host and port would otherwise stay
    // beside the new ones.
    query.removeAllQueryItems(QStringLiteral("host"));
    query.removeAllQueryItems(QStringLiteral("port"));
    query.addQueryItem(QStringLiteral("host"), hosts.join(QLatin1Char(',')));
    query.addQueryItem(QStringLiteral("port"), ports.join(QLatin1Char(',')));
    if (!attrs.isEmpty())
        query.addQueryItem(QStringLiteral("target_session_attrs"), attrs);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

// Notes the primary's WAL position and then waits until the standby has replayed at least that
// far, so rows committed before the call can be read there. What is written after the position was
// taken is not waited for.
void FixtureDatabase::waitForStandby()
{
    const QString primary = QStringLiteral("fixture-wal-%1").arg(++fixtureCounter);
    const QString standby = primary + QStringLiteral("-standby");
    QString written;
    {
        QSqlDatabase db = openServer(primary, serverUri());
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT pg_current_wal_lsn()")) || !q.next())
            throw r209::Error(r209::SqlErrorText::of(q.lastError()));
        written = q.value(0).toString();
    }
    r209::EmbeddedDatabase::close(primary);
    bool replayed = false;
    {
        QSqlDatabase db = openServer(standby, routed(serverUri(), Route::Standby));
        replayed = holdsWithin30s(db, QStringLiteral("SELECT pg_last_wal_replay_lsn() >= '%1'::pg_lsn").arg(written));
    }
    r209::EmbeddedDatabase::close(standby);
    // Thrown only after the connection is closed, so a time-out leaves none behind.
    if (!replayed)
        throw r209::Error(QStringLiteral("A réplica não alcançou o servidor principal (%1) em 30 s.").arg(written));
}

void FixtureDatabase::execOnServer(const QString &sql)
{
    const QString name = QStringLiteral("fixture-server-%1").arg(++fixtureCounter);
    {
        QSqlDatabase db = openDatabaseOnServer(name, QStringLiteral("postgres"));
        run(db, sql);
    }
    r209::EmbeddedDatabase::close(name);
}

// Calls the server function named by stop, pg_cancel_backend for example, with the process id, but
// only once that process is inside pg_sleep. Sent earlier, a cancel would meet an idle backend,
// have no effect, and leave the test waiting out the whole sleep. It works on a connection of its
// own, so it can run on another thread than the query it stops.
void FixtureDatabase::stopWhenSleeping(const QString &stop, qlonglong backend)
{
    const QString name = QStringLiteral("fixture-stopper-%1").arg(++fixtureCounter);
    bool sleeping = false;
    {
        QSqlDatabase db = openDatabaseOnServer(name, QStringLiteral("postgres"));
        sleeping = holdsWithin30s(db, QStringLiteral("SELECT count(*) > 0 FROM pg_stat_activity "
                                                     "WHERE pid = %1 AND state = 'active' AND wait_event = 'PgSleep'")
                                          .arg(backend));
        if (sleeping)
            run(db, QStringLiteral("SELECT %1(%2)").arg(stop).arg(backend));
    }
    r209::EmbeddedDatabase::close(name);
    if (!sleeping)
        throw r209::Error(QStringLiteral("O processo %1 do servidor não começou a dormir em 30 s.").arg(backend));
}

QString FixtureDatabase::emptyServerDatabase(const QString &name)
{
    // Two calls and not one text with both statements: PostgreSQL runs such a text as one
    // transaction, and databases can be neither dropped nor created inside one. No fixture's
    // destructor drops this database later.
    execOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    execOnServer(QStringLiteral("CREATE DATABASE %1").arg(name));
    return serverUriFor(name, true);
}

void FixtureDatabase::addBackendRows()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("embedded") << QStringLiteral("embedded");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

namespace {
// Set before each case by takeBackendOfGlobalRow and read by the default constructor; a test
// without global rows stays on the embedded database.
FixtureDatabase::Backend backendOfRow = FixtureDatabase::Backend::Embedded;
} // namespace

void FixtureDatabase::takeBackendOfGlobalRow()
{
    QFETCH_GLOBAL(QString, backend);
    backendOfRow = backend == QLatin1String("postgresql") ? Backend::Server : Backend::Embedded;
}

FixtureDatabase::Backend FixtureDatabase::currentBackend()
{
    return backendOfRow;
}

QString FixtureDatabase::serverUri()
{
    const QString uri = qEnvironmentVariable("R209_TEST_PG_URI");
    // A missing server is an error and not a reason to skip, so the server rows cannot drop out of
    // a run unnoticed.
    if (uri.isEmpty())
        throw r209::Error(QStringLiteral("R209_TEST_PG_URI não definido: os testes do servidor precisam de um "
                                         "PostgreSQL de teste (./test inicia um; à mão: source scripts/pgcluster.sh "
                                         "&& r209_pg_start)."));
    return uri;
}

FixtureDatabase::FixtureDatabase()
    : FixtureDatabase(currentBackend())
{
}

FixtureDatabase::FixtureDatabase(Backend backend)
    : m_backend(backend)
    , m_connectionName(QStringLiteral("fixture-%1").arg(++fixtureCounter))
{
    // m_serverDatabase is filled on this path alone; the destructor tells by it whether there is a
    // database to drop.
    if (m_backend == Backend::Server) {
        createOnServer();
        return;
    }
    m_location = m_dir.path() + QStringLiteral("/db");
    r209::EmbeddedDatabase::create(m_location, User, Password, r209::LibrarySettings::ensureRolePassword(),
                                   CheapHashIterations);
}

void FixtureDatabase::createOnServer()
{
    ensureTemplate();
    // The process id separates test programs running at once and the counter separates fixtures
    // within one, as in r209_t4711_3.
    m_serverDatabase = QStringLiteral("r209_t%1_%2").arg(QCoreApplication::applicationPid()).arg(fixtureCounter);
    const QString name = m_connectionName + QStringLiteral("-create");
    {
        QSqlDatabase db = openDatabaseOnServer(name, QStringLiteral("postgres"));
        run(db, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
        // PostgreSQL refuses to copy a template while another session is connected to it, so no
        // code may keep a connection to the template open.
        run(db, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_serverDatabase, templateDatabase()));
    }
    r209::EmbeddedDatabase::close(name);
    m_location = serverUriFor(m_serverDatabase, false);
    // Copies of the template share its install id; the template may have
    // been made by another test process, whose settings file holds its
    // secret. This process's secret for that id (made once) becomes the
    // copy's verifier.
    // The settings every fixture has (the offline user's password among them).
    r209::LibrarySettings::ensureRolePassword();
    // Reads the install id through the fixture's own connection, so the copy must exist by now.
    const QString key = roleSecretKey();
    QString secret;
    // Look-up and creation share one locked() call, so that two callers cannot both find no secret
    // and each store a different one.
    r209::LibrarySettings::locked([&] {
        secret = r209::LibrarySettings::value(key);
        if (secret.isEmpty()) {
            secret = r209::LibrarySettings::randomText(64, QStringLiteral("0123456789abcdef"));
            r209::LibrarySettings::setValue(key, secret);
        }
    });
    // The database receives only the verifier; the secret itself stays in the settings, from where
    // the library can prove that it knows it.
    exec(QStringLiteral("UPDATE zovek.papel SET senha_hash = ? WHERE nome = 'ZOVEK_USER'"), {r209::RoleProof::verifier(secret)});
}

// An embedded database uses one fixed settings key. On the server the key is made from the install
// id stored in the database, so installations do not share a secret.
QString FixtureDatabase::roleSecretKey()
{
    if (m_backend == Backend::Embedded)
        return r209::LibrarySettings::RolePasswordKey;
    QSqlQuery q(admin());
    if (!q.exec(QStringLiteral("SELECT id FROM zovek.instalacao")) || !q.next())
        throw r209::Error(r209::SqlErrorText::of(q.lastError()));
    return r209::LibrarySettings::roleSecretKey(q.value(0).toString());
}

QString FixtureDatabase::readerRole()
{
    // Takes what follows the key's last slash: a key that ends in /42 names the reader role of 42.
    return r209::PostgresInstaller::readerRole(roleSecretKey().section(QLatin1Char('/'), -1));
}

// The fixture's own connection goes first; the drop then runs from the postgres database, because
// a session cannot drop the database it is in. No exception may leave, since one thrown from a
// destructor would end the test program.
FixtureDatabase::~FixtureDatabase()
{
    r209::EmbeddedDatabase::close(m_connectionName);
    if (m_serverDatabase.isEmpty())
        return;
    try {
        const QString name = m_connectionName + QStringLiteral("-drop");
        {
            QSqlDatabase db = openDatabaseOnServer(name, QStringLiteral("postgres"));
            // FORCE also ends connections that the tested code still holds, which would otherwise
            // block the drop.
            QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
        }
        r209::EmbeddedDatabase::close(name);
    } catch (...) {
        // The throwaway cluster goes with the run.
    }
}

// Returns the fixture's connection while it is open and connects again under the same name
// otherwise; the false keeps Qt from opening it by itself with its stored settings. Temporary
// tables live on this connection, so they last only as long as it stays open. Callers should let
// go of the handle before the fixture is destroyed.
QSqlDatabase FixtureDatabase::admin()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isValid() && db.isOpen())
        return db;
    if (m_backend == Backend::Server)
        return openDatabaseOnServer(m_connectionName, m_serverDatabase);
    return r209::EmbeddedDatabase::openAdmin(m_connectionName, m_location);
}

// Values are bound by position, in the order of the question marks, so the same statement text
// serves both backends.
void FixtureDatabase::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(admin());
    if (!q.prepare(sql))
        throw r209::Error(q.lastError().text() + QStringLiteral(" in ") + sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw r209::Error(q.lastError().text() + QStringLiteral(" in ") + sql);
}

// Replaces the former offset and does not add to it: 3600 followed by 60 leaves 60.
void FixtureDatabase::setClockOffset(qint64 seconds)
{
    exec(QStringLiteral("UPDATE zovek.relogio SET deslocamento_segundos = ?"), {seconds});
}

void FixtureDatabase::allowCompany(int code, const QString &user)
{
    exec(QStringLiteral("INSERT INTO zovek.permissao_empresa(usuario, codigo_empresa) VALUES (?, ?)"), {user, code});
}

// Fills in the parameters and leaves the connecting to the test. A null company leaves that
// parameter alone, while an empty one is still passed on.
void FixtureDatabase::logOn(r209::TGlobal_Library &library, const QString &defaultCompany) const
{
    r209::DatabaseConnection &connection = library.DBXConnection();
    connection.setParam(r209::ConnectionParams::Database, m_location);
    connection.setParam(r209::ConnectionParams::UserName, User);
    connection.setParam(r209::ConnectionParams::Password, Password);
    if (!defaultCompany.isNull())
        connection.setParam(r209::ConnectionParams::DefaultCompany, defaultCompany);
}

// The same log-on data as logOn gives, written as NAME=value lines that each end in CR LF; a null
// company leaves its line out.
QByteArray FixtureDatabase::connectionText(const QString &defaultCompany) const
{
    QByteArray text = "SERVER NAME=" + m_location.toUtf8() + "\r\nUSER NAME=" + User.toUtf8() + "\r\nPASSWORD="
        + Password.toUtf8() + "\r\n";
    if (!defaultCompany.isNull())
        text += "DEFAULT COMPANY=" + defaultCompany.toUtf8() + "\r\n";
    return text;
}

// Host and port in the URI's query win over those before the path, and without any port 5432 is
// used. An empty user means the URI's own user, taken as it is; a given one is first turned into
// its role name.
QSqlDatabase FixtureDatabase::openServer(const QString &connectionName, const QString &uri, const QString &user,
                                         const QString &password)
{
    const QUrl url(uri);
    const QUrlQuery query(url);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(query.hasQueryItem(QStringLiteral("host")) ? query.queryItemValue(QStringLiteral("host")) : url.host());
    db.setPort(query.hasQueryItem(QStringLiteral("port")) ? query.queryItemValue(QStringLiteral("port")).toInt() : url.port(5432));
    // The path is the database name behind a slash, which is cut off here.
    db.setDatabaseName(url.path().mid(1));
    if (!db.open(user.isEmpty() ? url.userName() : r209::PostgresConnection::roleNameOf(user), password)) {
        // The order matters: the message is read while the connection exists, then the handle is
        // let go, and only then is the connection closed by name.
        const QString message = r209::SqlErrorText::of(db.lastError());
        db = QSqlDatabase();
        r209::EmbeddedDatabase::close(connectionName);
        throw r209::Error(message);
    }
    // The server's notices ("does not exist, skipping") are no test's output.
    QSqlQuery(db).exec(QStringLiteral("SET client_min_messages = warning"));
    return db;
}

// An embedded user is a matter of this database alone. On the server a user takes two things: a
// login role that is a member of the installation's reader role, and a row in this copy's
// zovek.usuario.
void FixtureDatabase::addUser(const QString &user, const QString &password)
{
    if (m_backend == Backend::Embedded) {
        QSqlDatabase db = admin();
        r209::EmbeddedDatabase::setUser(db, user, password, CheapHashIterations);
        return;
    }
    // Login roles belong to the whole server: made under the lock that test
    // processes take around installs, as the installer makes them.
    const QString role = r209::PostgresConnection::roleNameOf(user);
    const QString reader = readerRole();
    withServerLock([&] {
        const QString name = m_connectionName + QStringLiteral("-user");
        {
            QSqlDatabase db = openDatabaseOnServer(name, QStringLiteral("postgres"));
            QSqlQuery q(db);
            // One query answers two questions: no row means that the role does not exist, and the
            // value tells whether it is already a member.
            q.prepare(QStringLiteral("SELECT pg_has_role(r.rolname, '%1', 'MEMBER') FROM pg_roles r WHERE r.rolname = ?").arg(reader));
            q.addBindValue(role);
            if (!q.exec())
                throw r209::Error(r209::SqlErrorText::of(q.lastError()));
            const bool present = q.next();
            const bool member = present && q.value(0).toBool();
            const QString quotedRole = QLatin1Char('"') + role + QLatin1Char('"');
            // Roles outlive the fixture that made them, so one from an earlier test may still be
            // there; CREATE would fail on it, while ALTER gives it the password wanted now. The
            // statement carries a SCRAM verifier in place of the password, which PostgreSQL stores
            // as it is.
            run(db, QStringLiteral("%1 ROLE %2 LOGIN PASSWORD '%3'")
                        .arg(present ? QStringLiteral("ALTER") : QStringLiteral("CREATE"), quotedRole,
                             r209::ScramVerifier::make(password)));
            if (!member)
                run(db, QStringLiteral("GRANT %1 TO %2").arg(reader, quotedRole));
        }
        r209::EmbeddedDatabase::close(name);
    });
    // The name is stored in upper case. The hash stays NULL because the password belongs to the
    // login role set above.
    exec(QStringLiteral("INSERT INTO zovek.usuario(nome, senha_hash) VALUES (?, NULL)"), {user.toUpper()});
}

// Runs the installer a second time over the fixture's own database, possibly with another user or
// password. On the server this needs the lock, since the installer's roles are shared with the
// databases of other test processes.
void FixtureDatabase::createAgain(const QString &user, const QString &password) const
{
    if (m_backend == Backend::Embedded) {
        r209::EmbeddedDatabase::create(m_location, user, password, r209::LibrarySettings::ensureRolePassword(),
                                       CheapHashIterations);
        return;
    }
    withServerLock([&] {
        r209::PostgresInstaller::create(serverUriFor(m_serverDatabase, true), user, password,
                                        &r209::LibrarySettings::setRoleSecret);
    });
}

QString FixtureDatabase::routine(const QString &name) const
{
    return r209::SqlCatalog::routine(m_backend == Backend::Server ? r209::SqlDialect::PostgreSql : r209::SqlDialect::Sqlite,
                                     name);
}

// Sends literals through a real column of the declared type, so that the types in the data set
// come from what the driver reports. Each stored text goes into its INSERT as SQL, which lets NULL
// and quoted strings through as they are written.
r209::MemoryDataSet FixtureDatabase::readDeclared(const QString &declared, const QStringList &stored)
{
    QString type = declared;
    if (m_backend == Backend::Server) {
        // The word boundary limits the change to the whole word: NUMBER(10,2) becomes
        // numeric(10,2), while a name such as NUMBERS stays.
        static const QRegularExpression number(QStringLiteral("^NUMBER\\b"), QRegularExpression::CaseInsensitiveOption);
        type.replace(number, QStringLiteral("numeric"));
        const QString upper = type.toUpper();
        // The tests store a time of day in DATE columns. PostgreSQL's own date would cut it off;
        // timestamp(0) keeps it to the second.
        if (upper == QLatin1String("DATE"))
            type = QStringLiteral("timestamp(0) without time zone");
        else if (upper == QLatin1String("INTEGER"))
            type = QStringLiteral("bigint"); // SQLite's INTEGER holds 64 bits
        else if (upper == QLatin1String("REAL"))
            type = QStringLiteral("double precision");
    }
    // A new number for each call, because tables made earlier on the same connection are still
    // there.
    const QString table = QStringLiteral("valores_%1").arg(++fixtureCounter);
    QSqlQuery q(admin());
    if (!q.exec(QStringLiteral("CREATE TEMP TABLE %1(v %2)").arg(table, type)))
        throw r209::Error(r209::SqlErrorText::of(q.lastError()));
    for (const QString &value : stored) {
        if (!q.exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, value)))
            throw r209::Error(r209::SqlErrorText::of(q.lastError()));
    }
    if (!q.exec(QStringLiteral("SELECT v FROM %1").arg(table)))
        throw r209::Error(r209::SqlErrorText::of(q.lastError()));
    return r209::MemoryDataSet::read(q);
}

// On the embedded backend this is a path below the database's folder. On the server it becomes a
// further path segment behind the database name, so "x" in r209_t4711_3 gives the path
// /r209_t4711_3/x.
QString FixtureDatabase::locationWithin(const QString &relative) const
{
    if (m_backend == Backend::Embedded)
        return m_location + QLatin1Char('/') + relative;
    QUrl url(m_location);
    url.setPath(QLatin1Char('/') + m_serverDatabase + QLatin1Char('/') + relative);
    return url.toString(QUrl::FullyEncoded);
}
