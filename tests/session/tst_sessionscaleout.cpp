// A session's server may be a streaming hot standby, or a connection pooler
// that gives each transaction whichever backend is free: the session reads
// there as on the primary, and nothing of one client's session (its company,
// its proof) reaches another client through a backend they share.

#include "DemoFixture.h"
#include "FixtureDatabase.h"
#include "LoginSession.h"
#include "erpdb/DemoCatalog.h"
#include "session/SessionQueries.h"
#include "session/SessionTransaction.h"
#include "session/TGlobal_Library.h"

#include <QImage>
#include <QTest>

using namespace r209;

namespace {

void logOn(TGlobal_Library &library, const QString &location, const QString &user, const QString &password)
{
    DatabaseConnection &c = library.DBXConnection();
    c.setParam(ConnectionParams::Database, location);
    c.setParam(ConnectionParams::UserName, user);
    c.setParam(ConnectionParams::Password, password);
}

qlonglong backendOf(DatabaseConnection &connection)
{
    return SessionTransaction::read(connection, QStringLiteral("SELECT pg_backend_pid() AS pid")).value(0, 0).toLongLong();
}

} // namespace

class SessionScaleOutTest : public QObject
{
    Q_OBJECT

private slots:
    // On the standby the session is set up, proves the role secret and reads
    // what the primary wrote; nothing is written there.
    void aSessionOnTheStandby()
    {
        FixtureDatabase db(FixtureDatabase::Backend::Server);
        db.allowCompany(7);
        db.exec(QStringLiteral("INSERT INTO zovek_ven.pedido(sequencial_pedido, codigo_empresa) VALUES (71, 7)"));
        FixtureDatabase::waitForStandby();
        TGlobal_Library library;
        logOn(library, FixtureDatabase::routed(db.location(), FixtureDatabase::Route::Standby), FixtureDatabase::User,
              FixtureDatabase::Password);
        library.SetEmpresa(7);
        DatabaseConnection &c = library.DBXConnection();
        const MemoryDataSet rows = SessionTransaction::read(
            c, QStringLiteral("SELECT pg_is_in_recovery() AS replica, min(sequencial_pedido) AS pedido FROM zovek_ven.pedido"));
        QCOMPARE(rows.value(0, 0).toBool(), true);
        QCOMPARE(rows.value(0, 1).toInt(), 71);
        QCOMPARE(GetEmpresaAtual(c).toInt(), 7);
        QCOMPARE(GetUsuarioBanco(c), FixtureDatabase::User);
    }

    // Two clients on different companies take turns through the transaction
    // pool, on backends they share: each reads its own company and its logo,
    // and a client that never passed the role step reads no ERP row.
    void eachClientKeepsItsCompanyThroughATransactionPool()
    {
        const DemoFixture &demo = DemoFixture::get(FixtureDatabase::Backend::Server);
        const QString pooled = FixtureDatabase::routed(demo.location, FixtureDatabase::Route::TransactionPool);
        TGlobal_Library first;
        TGlobal_Library second;
        logOn(first, pooled, demo.user, DemoFixture::Password);
        logOn(second, pooled, demo.user, DemoFixture::Password);
        first.SetEmpresa(1);
        second.SetEmpresa(2);
        LoginSession plain(pooled, demo.user, DemoFixture::Password);
        const QImage logo1 = QImage::fromData(DemoCatalog::logo(1), "BMP");
        const QImage logo2 = QImage::fromData(DemoCatalog::logo(2), "BMP");
        QVERIFY(logo1 != logo2);
        int shared = 0;
        for (int turn = 0; turn < 20; ++turn) {
            QCOMPARE(GetEmpresaAtual(first.DBXConnection()).toInt(), 1);
            QCOMPARE(GetEmpresaAtual(second.DBXConnection()).toInt(), 2);
            QCOMPARE(GetLogotipoEmpresa(first.DBXConnection()), logo1);
            QCOMPARE(GetLogotipoEmpresa(second.DBXConnection()), logo2);
            QCOMPARE(plain.count(QStringLiteral("zovek_ven.pedido")), 0);
            QCOMPARE(plain.value(QStringLiteral("SELECT current_setting('zovek.empresa', true)")), QStringLiteral(""));
            if (backendOf(first.DBXConnection()) == backendOf(second.DBXConnection()))
                ++shared;
        }
        // The pool did hand one backend to both, in turns.
        QVERIFY2(shared > 0, "the two clients never shared a backend");
    }

    // A prepared statement or a setting would outlive its client on a
    // pooled backend: the sessions leave none, in either pool mode.
    void nothingOutlivesATransaction_data()
    {
        QTest::addColumn<int>("route");
        QTest::newRow("session pool") << int(FixtureDatabase::Route::SessionPool);
        QTest::newRow("transaction pool") << int(FixtureDatabase::Route::TransactionPool);
    }
    void nothingOutlivesATransaction()
    {
        QFETCH(int, route);
        const DemoFixture &demo = DemoFixture::get(FixtureDatabase::Backend::Server);
        TGlobal_Library library;
        logOn(library, FixtureDatabase::routed(demo.location, FixtureDatabase::Route(route)), demo.user, DemoFixture::Password);
        library.SetEmpresa(3);
        DatabaseConnection &c = library.DBXConnection();
        for (int turn = 0; turn < 3; ++turn) {
            const MemoryDataSet left = SessionTransaction::read(
                c, QStringLiteral("SELECT (SELECT count(*) FROM pg_prepared_statements) AS preparados, "
                                  "current_setting('transaction_read_only') AS leitura, "
                                  "current_setting('DateStyle') AS datas, current_setting('jit') AS jit"));
            QCOMPARE(left.value(0, 0).toInt(), 0);
            QCOMPARE(left.value(0, 1).toString(), QStringLiteral("on"));
            QCOMPARE(left.value(0, 2).toString(), QStringLiteral("ISO, DMY"));
            QCOMPARE(left.value(0, 3).toString(), QStringLiteral("off"));
        }
        QCOMPARE(GetEmpresaAtual(c).toInt(), 3);
        // Outside the session's transactions the backend has the server's own settings.
        LoginSession plain(FixtureDatabase::routed(demo.location, FixtureDatabase::Route(route)), demo.user, DemoFixture::Password);
        QCOMPARE(plain.value(QStringLiteral("SELECT current_setting('zovek.empresa', true)")), QStringLiteral(""));
        QCOMPARE(plain.value(QStringLiteral("SELECT current_setting('jit')")), QStringLiteral("on"));
    }
};

QTEST_GUILESS_MAIN(SessionScaleOutTest)
#include "tst_sessionscaleout.moc"
