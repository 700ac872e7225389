// A server that ends the tool's session under a running statement, again
// and again: the command fails with exactly one line on stderr, its own,
// with no notice of the server's or warning of Qt's before it.

#include "DemoFixture.h"
#include "ToolProcess.h"
#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/PostgresConnectionText.h"

#include <QDate>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace r209;

class ServerFailureTest : public QObject
{
    Q_OBJECT

private slots:
    void killedBackendIsOneLine_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("rows") << QStringLiteral("rows");
        QTest::newRow("pdf") << QStringLiteral("pdf");
        QTest::newRow("xlsx") << QStringLiteral("xlsx");
    }
    void killedBackendIsOneLine()
    {
        QFETCH(QString, command);
        const DemoFixture &demo = DemoFixture::get(FixtureDatabase::Backend::Server);
        const QString database = PostgresConnectionText::parse(demo.location).value(QStringLiteral("dbname"));
        QTemporaryDir dir;
        QStringList arguments{command, QStringLiteral("--db"), demo.location, QStringLiteral("--user"), demo.user,
                              QStringLiteral("--password"), DemoFixture::Password, QStringLiteral("--company"),
                              QStringLiteral("1"), QStringLiteral("--from"), QStringLiteral("01/01/2000"),
                              QStringLiteral("--to"), QStringLiteral("31/12/2099")};
        if (command != QLatin1String("rows"))
            arguments << QStringLiteral("--out") << dir.filePath(QStringLiteral("r209.") + command);

        const QString admin = QStringLiteral("derrubada");
        QProcess tool;
        {
            QSqlDatabase db = FixtureDatabase::openServer(admin, FixtureDatabase::serverUriFor(database, true));
            QSqlQuery query(db);
            // Every session of the tool waits on this lock until it is ended.
            QVERIFY(query.exec(QStringLiteral("BEGIN")));
            QVERIFY(query.exec(QStringLiteral("LOCK TABLE zovek_fis.empresa IN ACCESS EXCLUSIVE MODE")));
            tool.start(toolPath(), arguments);
            QVERIFY(tool.waitForStarted());
            const QString kill = QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                                "WHERE datname = '%1' AND pid <> pg_backend_pid()")
                                     .arg(database);
            // The activity view is a snapshot per transaction: taken anew each time.
            for (int i = 0; i < 600 && !tool.waitForFinished(50); ++i)
                QVERIFY(query.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()")) && query.exec(kill));
            QVERIFY(query.exec(QStringLiteral("ROLLBACK")));
        }
        EmbeddedDatabase::close(admin);
        if (tool.state() != QProcess::NotRunning) {
            tool.kill();
            tool.waitForFinished();
            QFAIL("the tool kept waiting on a server that ends its sessions");
        }
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY2(err.startsWith(QStringLiteral("r209: ")) && err.count(QLatin1Char('\n')) == 1, qPrintable(err));
        // The line says what failed: never the prefix alone.
        QVERIFY2(err.trimmed().size() > QStringLiteral("r209:").size(), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(ServerFailureTest)
#include "tst_serverfailure.moc"
