// A session named by a host list, the standby first and the primary second,
// with each of libpq's target_session_attrs, while both servers run and
// with either one stopped: the session reaches the server libpq's rules
// choose, or fails with one line that names every host it tried. Stops the
// test cluster's servers, so it runs alone (RUN_SERIAL).

#include "ErrorMessage.h"
#include "FixtureDatabase.h"
#include "session/SessionTransaction.h"
#include "session/TGlobal_Library.h"

#include <QProcess>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <unistd.h>

using namespace r209;

namespace {

// The server that is stopped. One value can't name both, which keeps at least one server running.
// It travels through the test data as an int.
enum class Down { None, Standby, Primary };

// Stops or starts the server of a data folder as its owner; a started
// server logs where scripts/pgcluster.sh had it log.
void serverControl(const QString &data, const QString &log, bool start)
{
    const QString pgCtl = QStringLiteral("/usr/lib/postgresql/15/bin/pg_ctl");
    // With -w pg_ctl returns only when the start or stop is complete, so the next step finds the
    // server in its new state.
    QStringList arguments{QStringLiteral("-D"), data, QStringLiteral("-w")};
    if (start)
        arguments << QStringLiteral("-l") << qEnvironmentVariable("R209_PG_DIR") + QLatin1Char('/') + log << QStringLiteral("start");
    else
        arguments << QStringLiteral("-m") << QStringLiteral("fast") << QStringLiteral("stop");
    QProcess control;
    // pg_ctl refuses to run as root, so root goes through runuser as postgres. Any other user runs
    // it directly and must own the data folder.
    if (::geteuid() == 0)
        control.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), pgCtl}
                                                     + arguments);
    else
        control.start(pgCtl, arguments);
    // A program that does not start, one that takes over 60 seconds and a non-zero exit code all
    // end in an exception, so no case goes on with a cluster in an unknown state.
    if (!control.waitForFinished(60000) || control.exitCode() != 0)
        throw Error(QStringLiteral("pg_ctl %1: %2").arg(arguments.join(QLatin1Char(' ')), QString::fromUtf8(control.readAllStandardError())));
}

QString dataFolder(const char *variable)
{
    const QString folder = qEnvironmentVariable(variable);
    if (folder.isEmpty())
        throw Error(QStringLiteral("%1 não definido: ./test (scripts/pgcluster.sh) inicia os servidores.").arg(QLatin1String(variable)));
    return folder;
}

// What bringTo last did, not what the servers report. It starts with both running, and stays true
// only while servers are stopped and started through bringTo.
Down current = Down::None;

// Brings the cluster to `wanted`: at most one server stopped.
void bringTo(Down wanted)
{
    // Rows with the same state follow each other, so a server is stopped once for its six rows and
    // not once for each.
    if (wanted == current)
        return;
    const QString standby = dataFolder("R209_PG_STANDBY_DATA");
    const QString primary = dataFolder("R209_PG_DATA");
    // The stopped server comes back before the other one goes down. From Standby to Primary: start
    // the standby, record None, stop the primary.
    if (current == Down::Standby)
        serverControl(standby, QStringLiteral("standby.log"), true);
    if (current == Down::Primary)
        serverControl(primary, QStringLiteral("server.log"), true);
    // Recorded between the two steps, so that if the stop below throws, the next call does not
    // start a server that already runs.
    current = Down::None;
    if (wanted == Down::Standby)
        serverControl(standby, QStringLiteral("standby.log"), false);
    if (wanted == Down::Primary)
        serverControl(primary, QStringLiteral("server.log"), false);
    current = wanted;
}

} // namespace

class ServerFailoverTest : public QObject
{
    Q_OBJECT

private:
    // Made in initTestCase and shared by all rows; cleanupTestCase deletes it.
    FixtureDatabase *m_db = nullptr;

private slots:
    void initTestCase()
    {
        m_db = new FixtureDatabase(FixtureDatabase::Backend::Server);
        // The rows read from the standby too, so it must have caught up with the new database
        // before the first one.
        FixtureDatabase::waitForStandby();
    }
    void cleanupTestCase()
    {
        // The last rows leave the primary stopped. Both servers must run again before the fixture
        // is deleted.
        bringTo(Down::None);
        FixtureDatabase::waitForStandby();
        delete m_db;
    }

    void targetSessionAttrs_data()
    {
        QTest::addColumn<int>("down");
        QTest::addColumn<QString>("attrs");
        QTest::addColumn<QString>("reached"); // "standby", "primary", or "" when no server qualifies
        const struct
        {
            Down down;
            const char *name;
            const char *any, *readWrite, *readOnly, *primary, *standby, *preferStandby;
        } cases[] = {
            {Down::None, "both running", "standby", "primary", "standby", "primary", "standby", "standby"},
            {Down::Standby, "standby stopped", "primary", "primary", "", "primary", "", "primary"},
            {Down::Primary, "primary stopped", "standby", "", "standby", "", "standby", "standby"},
        };
        for (const auto &c : cases) {
            // The order must match both the fields above and `reached` below, since the index
            // pairs them. Three states by six values give 18 rows; "primary stopped, read-write"
            // expects "", a failure.
            const char *attrs[] = {"any", "read-write", "read-only", "primary", "standby", "prefer-standby"};
            const char *reached[] = {c.any, c.readWrite, c.readOnly, c.primary, c.standby, c.preferStandby};
            for (int i = 0; i < 6; ++i)
                QTest::addRow("%s, %s", c.name, attrs[i]) << int(c.down) << QString::fromLatin1(attrs[i]) << QString::fromLatin1(reached[i]);
        }
    }
    void targetSessionAttrs()
    {
        QFETCH(int, down);
        QFETCH(QString, attrs);
        QFETCH(QString, reached);
        bringTo(Down(down));
        const QString standbyPort = FixtureDatabase::portOf(FixtureDatabase::Route::Standby);
        const QString primaryPort = FixtureDatabase::portOf(FixtureDatabase::Route::Primary);
        // With the standby first, "any" is content with it, while "primary" and "read-write" have
        // to pass over a running server to reach the second host.
        const QUrl url(FixtureDatabase::onHosts(m_db->location(), {FixtureDatabase::Route::Standby, FixtureDatabase::Route::Primary}, attrs));
        // The location's host is the folder of the servers' sockets, which the expected texts
        // below build on.
        const QString folder = QUrlQuery(QUrl(m_db->location())).queryItemValue(QStringLiteral("host"));

        TGlobal_Library library;
        DatabaseConnection &c = library.DBXConnection();
        c.setParam(ConnectionParams::Database, url.toString(QUrl::FullyEncoded));
        c.setParam(ConnectionParams::UserName, FixtureDatabase::User);
        c.setParam(ConnectionParams::Password, FixtureDatabase::Password);
        // Declared outside the lambda so that the rows outlive it. The read opens the connection,
        // so a failed connection shows up in `error`.
        MemoryDataSet rows;
        const QString error =
            errorOf([&] { rows = SessionTransaction::read(c, QStringLiteral("SELECT pg_is_in_recovery() AS replica")); });
        if (reached.isEmpty()) {
            // libpq's reason for each host, on one line.
            QVERIFY2(error.startsWith(QStringLiteral("Não foi possível conectar ao servidor PostgreSQL")), qPrintable(error));
            // libpq names a socket file .s.PGSQL.<port>, so finding both ports shows that both
            // hosts were tried and reported.
            QVERIFY2(error.contains(QStringLiteral(".s.PGSQL.") + standbyPort) && error.contains(QStringLiteral(".s.PGSQL.") + primaryPort),
                     qPrintable(error));
            QVERIFY(!error.contains(QLatin1Char('\n')));
            QVERIFY(!c.isOpen());
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // pg_is_in_recovery() is true on a standby and false on a primary, so the server itself
        // says which one answered.
        QCOMPARE(rows.value(0, 0).toBool(), reached == QLatin1String("standby"));
        // Both servers share the host folder, and the port tells them apart. mid(1) drops the
        // slash that starts the URL's path, leaving the database name.
        QCOMPARE(c.serverReached(), QStringLiteral("host %1, porta %2, banco %3")
                                        .arg(folder, reached == QLatin1String("standby") ? standbyPort : primaryPort,
                                             url.path().mid(1)));
    }
};

QTEST_GUILESS_MAIN(ServerFailoverTest)
#include "tst_serverfailover.moc"
