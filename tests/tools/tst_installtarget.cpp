// Installing needs a server that can write: db create, demo and upgrade ask
// libpq for one, so a host list that names the standby first installs on
// the primary (and says which host and port it reached), and a standby named
// alone is refused in Portuguese as a read-only replica.

#include "FixtureDatabase.h"
#include "ToolProcess.h"

#include <QTest>

// Runs the tool's db commands against a server URI that onHosts rewrites to name chosen hosts, and
// judges each run by its exit code and printed text. Both tests take the same path: empty the
// database, wait for the standby, then start the tool. The refusal test is driven by rows whose
// commands carry a placeholder, which the test replaces with the URI.
class InstallTargetTest : public QObject
{
    Q_OBJECT

private slots:
    void aHostListInstallsOnThePrimary()
    {
        const QString database = QStringLiteral("r209_na_lista");
        FixtureDatabase::emptyServerDatabase(database);
        FixtureDatabase::waitForStandby();
        ToolRun run;
        // The result goes to a variable outside the lambda because QVERIFY2 returns from the
        // function it stands in: checked inside, a failure would leave only the lambda.
        FixtureDatabase::withServerLock([&] {
            run = runTool({QStringLiteral("db"), QStringLiteral("create"),
                           FixtureDatabase::onHosts(FixtureDatabase::serverUriFor(database, true), {FixtureDatabase::Route::Standby, FixtureDatabase::Route::Primary}),
                           QStringLiteral("--user"), QStringLiteral("LISTA"), QStringLiteral("--password"), QStringLiteral("senha-lista-1")});
        });
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // A zero exit code doesn't tell which of the two hosts took the install; the primary's
        // port in the output does.
        QVERIFY2(run.out.contains(QStringLiteral("porta %1, banco %2").arg(FixtureDatabase::portOf(FixtureDatabase::Route::Primary), database).toUtf8()),
                 run.out.constData());
    }

    void aStandbyAloneIsRefused_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("attrs");
        // @DB@ marks where the URI goes, as the rows are built before the test prepares the
        // database.
        const QStringList create{QStringLiteral("db"), QStringLiteral("create"), QStringLiteral("@DB@"), QStringLiteral("--user"),
                                 QStringLiteral("REPLICA"), QStringLiteral("--password"), QStringLiteral("senha-replica-1")};
        const QStringList demo{QStringLiteral("db"), QStringLiteral("demo"), QStringLiteral("@DB@"), QStringLiteral("--orders"),
                               QStringLiteral("5")};
        const QStringList upgrade{QStringLiteral("db"), QStringLiteral("upgrade"), QStringLiteral("@DB@")};
        QTest::newRow("create, libpq's choice") << create << QString();
        QTest::newRow("create, any server") << create << QStringLiteral("any");
        QTest::newRow("demo, any server") << demo << QStringLiteral("any");
        QTest::newRow("upgrade, the standby asked for") << upgrade << QStringLiteral("standby");
    }
    void aStandbyAloneIsRefused()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, attrs);
        const QString database = QStringLiteral("r209_so_replica");
        FixtureDatabase::emptyServerDatabase(database);
        FixtureDatabase::waitForStandby();
        // Changes the fetched copy in place, so the row's own list keeps its placeholder.
        command.replaceInStrings(QStringLiteral("@DB@"), FixtureDatabase::onHosts(FixtureDatabase::serverUriFor(database, true), {FixtureDatabase::Route::Standby}, attrs));
        const ToolRun run = runTool(command);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errText().contains(QStringLiteral("réplica somente leitura")), run.err.constData());
        // The text check alone would pass with other lines around the message; a single newline
        // rules them out.
        QCOMPARE(run.err.count('\n'), 1);
    }
};

QTEST_GUILESS_MAIN(InstallTargetTest)
#include "tst_installtarget.moc"
