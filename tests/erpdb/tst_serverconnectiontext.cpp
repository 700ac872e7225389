// How a database is named: a folder, or a server in libpq's own syntax (a
// URI with host and port lists, or keyword/value pairs), told apart without
// connecting; what of it is kept in the settings file (no credentials) and
// shown in messages (no password).

#include "ErrorMessage.h"
#include "erpdb/PostgresConnectionText.h"

#include <QTest>

using namespace r209;

class ServerConnectionTextTest : public QObject
{
    Q_OBJECT

private slots:
    void serverOrFolder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("server");
        QTest::newRow("URI") << QStringLiteral("postgresql://db1/erp") << true;
        QTest::newRow("short scheme, upper case") << QStringLiteral("POSTGRES://db1:5433/erp") << true;
        QTest::newRow("host and port lists") << QStringLiteral("postgresql://h1:5432,h2:5433/erp?target_session_attrs=prefer-standby")
                                             << true;
        QTest::newRow("socket lists in the query")
            << QStringLiteral("postgresql:///erp?host=/tmp/a,/tmp/b&port=26501,26500&target_session_attrs=prefer-standby") << true;
        QTest::newRow("keywords") << QStringLiteral("host=db1 port=5432 dbname=erp") << true;
        QTest::newRow("service") << QStringLiteral("service=erp") << true;
        QTest::newRow("quoted keyword value") << QStringLiteral("host='db 1' dbname=erp") << true;
        QTest::newRow("absolute folder") << QStringLiteral("/srv/erp/dados") << false;
        QTest::newRow("folder with = in its name") << QStringLiteral("/srv/erp/a=b") << false;
        QTest::newRow("relative folder with =") << QStringLiteral("dados=2024") << false;
        QTest::newRow("a keyword libpq lacks") << QStringLiteral("servidor=db1 banco=erp") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void serverOrFolder()
    {
        QFETCH(QString, text);
        QFETCH(bool, server);
        QCOMPARE(PostgresConnectionText::namesServer(text), server);
    }

    void valuesAndDescription_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("described");
        QTest::newRow("URI with credentials") << QStringLiteral("postgresql://maria:s%40gredo@db1:5433/erp") << QStringLiteral("maria")
                                              << QStringLiteral("s@gredo") << QStringLiteral("host db1, porta 5433, banco erp");
        QTest::newRow("host and port lists")
            << QStringLiteral("postgresql://h1:5432,h2:5433/erp") << QString() << QString()
            << QStringLiteral("host h1,h2, porta 5432,5433, banco erp");
        QTest::newRow("keywords") << QStringLiteral("host=/run/pg port=6000 dbname=erp user=joao password=x") << QStringLiteral("joao")
                                  << QStringLiteral("x") << QStringLiteral("host /run/pg, porta 6000, banco erp");
        QTest::newRow("service") << QStringLiteral("service=erp user=joao") << QStringLiteral("joao") << QString()
                                 << QStringLiteral("serviço erp");
    }
    void valuesAndDescription()
    {
        QFETCH(QString, text);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, described);
        const PostgresConnectionText parsed = PostgresConnectionText::parse(text);
        QCOMPARE(parsed.user(), user);
        QCOMPARE(parsed.password(), password);
        QCOMPARE(parsed.describe(), described);
    }

    void withoutCredentials_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("user and password in a URI") << QStringLiteral("postgresql://maria:segredo@db1:5433/erp?sslmode=require")
                                                    << QStringLiteral("postgresql://db1:5433/erp?sslmode=require");
        QTest::newRow("host list, user in the query")
            << QStringLiteral("postgresql://h1:1,h2:2/erp?user=maria&target_session_attrs=any&password=segredo")
            << QStringLiteral("postgresql://h1:1,h2:2/erp?target_session_attrs=any");
        QTest::newRow("only credentials in the query") << QStringLiteral("postgresql:///erp?user=maria&password=s")
                                                       << QStringLiteral("postgresql:///erp");
        QTest::newRow("keywords") << QStringLiteral("host=db1 user=maria password='seg redo' dbname=erp")
                                  << QStringLiteral("dbname='erp' host='db1'");
    }
    void withoutCredentials()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(PostgresConnectionText::parse(text).withoutCredentials(), kept);
        QVERIFY(PostgresConnectionText::namesServer(kept));
    }

    // A text libpq refuses is refused without repeating it: it may hold a password.
    void aTextLibpqRefusesIsNotShown()
    {
        const QString error = errorOf([] { PostgresConnectionText::parse(QStringLiteral("postgresql://maria:segredo@[::1/erp")); });
        QVERIFY(!error.isEmpty());
        QVERIFY2(!error.contains(QStringLiteral("segredo")), qPrintable(error));
    }
};

QTEST_APPLESS_MAIN(ServerConnectionTextTest)
#include "tst_serverconnectiontext.moc"
