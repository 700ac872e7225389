// Reports through PgBouncer in transaction pool mode, which gives every
// transaction whichever server backend is free: three r209 loops at once,
// while a client that never passed the role step polls the orders through
// the same pool. Every run succeeds with the primary's rows, and the poller
// reads no ERP row, ever, on backends the reports have just used.

#include "DemoFixture.h"
#include "LoginSession.h"
#include "ToolProcess.h"

#include <QProcess>
#include <QTest>

#include <memory>
#include <vector>

// Takes one run over the direct location as the reference, then compares the output of each pooled
// run with it byte for byte. A single thread drives everything: each pass of the main loop polls
// once, then collects finished processes and restarts those with runs left. Mismatches and
// sightings are only gathered on the way and judged after the last process has ended.
class PoolerLoopsTest : public QObject
{
    Q_OBJECT

private slots:
    void concurrentReportsAndAPoller()
    {
        const DemoFixture &demo = DemoFixture::get(FixtureDatabase::Backend::Server);
        const QString pooled = FixtureDatabase::routed(demo.location, FixtureDatabase::Route::TransactionPool);
        const auto day = [](const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); };
        const auto rows = [&](const QString &location) {
            return QStringList{QStringLiteral("rows"), QStringLiteral("--db"), location, QStringLiteral("--user"), demo.user,
                               QStringLiteral("--password"), DemoFixture::Password, QStringLiteral("--company"), QStringLiteral("1"),
                               QStringLiteral("--from"), day(DemoFixture::Today.addMonths(-2)), QStringLiteral("--to"),
                               day(DemoFixture::Today)};
        };
        const ToolRun expected = runTool(rows(demo.location));
        QVERIFY2(expected.exitCode == 0, expected.err.constData());
        QVERIFY(expected.out.count('\n') > 100);

        LoginSession poller(pooled, demo.user, DemoFixture::Password);
        constexpr int Loops = 3;
        constexpr int RunsPerLoop = 6;
        std::vector<std::unique_ptr<QProcess>> loops;
        // Counts runs not yet collected, the one in progress included: from 6, the first start and
        // five restarts make six runs per loop.
        std::vector<int> runsLeft(Loops, RunsPerLoop);
        const auto start = [&](QProcess &process) {
            process.start(toolPath(), rows(pooled));
            QVERIFY(process.waitForStarted());
        };
        for (int i = 0; i < Loops; ++i) {
            loops.push_back(std::make_unique<QProcess>());
            start(*loops.back());
        }
        int runs = 0;
        int polls = 0;
        int rowsSeen = 0;
        QStringList failures;
        for (bool running = true; running;) {
            running = false;
            ++polls;
            const int seen = poller.count(QStringLiteral("zovek_ven.pedido"));
            // Counts polls that saw anything but 0, not the rows themselves.
            rowsSeen += seen == 0 ? 0 : 1;
            for (int i = 0; i < Loops; ++i) {
                QProcess &process = *loops[std::size_t(i)];
                // Without this skip, a loop's last run would be collected again on every later
                // pass.
                if (process.state() == QProcess::NotRunning && runsLeft[std::size_t(i)] == 0)
                    continue;
                running = true;
                // No event loop runs here, so this wait is what lets QProcess notice output and
                // exit; it also paces the polls, at up to 20 ms per busy process.
                if (process.state() != QProcess::NotRunning && !process.waitForFinished(20))
                    continue;
                ++runs;
                // Read before the restart below, since start() clears the buffers of the previous
                // run.
                const QByteArray out = process.readAllStandardOutput();
                if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || out != expected.out)
                    failures.append(QString::fromUtf8(process.readAllStandardError()).trimmed());
                if (--runsLeft[std::size_t(i)] > 0)
                    start(process);
            }
        }
        QCOMPARE(runs, Loops * RunsPerLoop);
        // A run that differs only in its rows may add an empty string, which still makes the list
        // non-empty.
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        // Guards the zero below from resting on just a few polls.
        QVERIFY(polls > Loops);
        QCOMPARE(rowsSeen, 0);
    }
};

QTEST_GUILESS_MAIN(PoolerLoopsTest)
#include "tst_poolerloops.moc"
