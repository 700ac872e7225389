// Eight sessions run the year's report at once on one database, each on a
// connection of its own (as eight users of a plant would), and every one of
// them gets exactly the rows of a lone run. The same body runs on the
// embedded folder and on the server.

#include "DemoFixture.h"
#include "ReportFixture.h"
#include "reports/r209/R209Query.h"
#include "session/TGlobal_Library.h"

#include <QtTest>
#include <atomic>
#include <thread>

using namespace r209;

namespace {

constexpr int Sessions = 8;

R209Parameters yearOfCompany1()
{
    R209Parameters parameters;
    parameters.codigoEmpresa = 1;
    parameters.dataInicial = DemoFixture::FirstDay;
    parameters.dataFinal = DemoFixture::Today;
    return parameters;
}

// Each session has its own data module and connection; a connection is used
// only by the thread that made it.
QStringList reportRows(const DemoFixture &demo)
{
    TGlobal_Library library;
    DatabaseConnection &connection = library.DBXConnection();
    connection.setParam(ConnectionParams::Database, demo.location);
    connection.setParam(ConnectionParams::UserName, demo.user);
    connection.setParam(ConnectionParams::Password, DemoFixture::Password);
    connection.setParam(ConnectionParams::DefaultCompany, QStringLiteral("1"));
    return ReportFixture::rows(R209Query::open(connection, yearOfCompany1()), R209Query::columnNames());
}

} // namespace

class TestR209Concurrency : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    void init() { FixtureDatabase::takeBackendOfGlobalRow(); }

    void eightSessionsAtOnce()
    {
        const DemoFixture &demo = DemoFixture::get(FixtureDatabase::currentBackend());
        const QStringList alone = reportRows(demo);
        QVERIFY(alone.size() > 50);

        QList<QStringList> results(Sessions);
        QStringList failures(Sessions);
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < Sessions; ++i) {
            threads.emplace_back([&, i] {
                // Start together, so that the sessions overlap on the server.
                ++ready;
                while (ready.load() < Sessions)
                    std::this_thread::yield();
                try {
                    results[i] = reportRows(demo);
                } catch (const std::exception &error) {
                    failures[i] = QString::fromUtf8(error.what());
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        for (int i = 0; i < Sessions; ++i) {
            QVERIFY2(failures[i].isEmpty(), qPrintable(failures[i]));
            QCOMPARE(results[i].size(), alone.size());
            QCOMPARE(results[i], alone);
        }
    }
};

QTEST_GUILESS_MAIN(TestR209Concurrency)
#include "tst_r209concurrency.moc"
