// What only a server has: its logins and the role step, a server that is
// not there, a session whose backend was killed, a statement cancelled on
// the server, the installer's all-or-nothing, and passwords in URIs that
// never reach a message. What both backends share (a refused logon, the
// role step opening the data, the routines) runs on both in tst_erpdatabase.

#include "DemoFixture.h"
#include "ErrorMessage.h"
#include "ReportFixture.h"
#include "ToolProcess.h"
#include "erpdb/DemoDatabase.h"
#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/PostgresConnection.h"
#include "erpdb/PostgresConnectionText.h"
#include "erpdb/PostgresInstaller.h"
#include "erpdb/ScramVerifier.h"
#include "reports/r209/R209Query.h"
#include "base/Error.h"
#include "session/LibrarySettings.h"
#include "session/SessionQueries.h"
#include "LoginSession.h"
#include "session/SessionTransaction.h"
#include "session/TGlobal_Library.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <functional>
#include <thread>

using namespace r209;

namespace {

void logOn(TGlobal_Library &library, const QString &location, const QString &user, const QString &password,
           const QString &company = QStringLiteral("1"))
{
    DatabaseConnection &c = library.DBXConnection();
    c.setParam(ConnectionParams::Database, location);
    c.setParam(ConnectionParams::UserName, user);
    c.setParam(ConnectionParams::Password, password);
    c.setParam(ConnectionParams::DefaultCompany, company);
}

using Run = ToolRun;

QStringList schemasOf(const QString &database)
{
    const QString name = QStringLiteral("schemas-") + database;
    QStringList schemas;
    {
        QSqlDatabase db = FixtureDatabase::openServer(name, FixtureDatabase::serverUriFor(database, true));
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname LIKE 'zovek%' ORDER BY 1"));
        while (q.next())
            schemas.append(q.value(0).toString());
    }
    EmbeddedDatabase::close(name);
    return schemas;
}

} // namespace

class TestR209Server : public QObject
{
    Q_OBJECT

private slots:
    // A login may read the tables, but row-level security shows no row to a
    // backend that has not proved the role secret; some objects are closed
    // to it outright.
    void aPlainLoginReadsNoErpRow_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("refused"); // else it runs and reads no row
        QTest::newRow("companies") << QStringLiteral("SELECT * FROM zovek_fis.empresa") << false;
        QTest::newRow("orders") << QStringLiteral("SELECT * FROM zovek_ven.pedido") << false;
        QTest::newRow("lots") << QStringLiteral("SELECT * FROM zovek_pcp.lote_entrada") << false;
        QTest::newRow("permissions") << QStringLiteral("SELECT * FROM zovek.permissao_empresa") << false;
        QTest::newRow("role verifier") << QStringLiteral("SELECT * FROM zovek.papel") << true;
        QTest::newRow("users") << QStringLiteral("SELECT * FROM zovek.usuario") << true;
        QTest::newRow("the owner role") << QStringLiteral("SET ROLE %1") << true;
        QTest::newRow("server key") << QStringLiteral("SELECT * FROM zovek.chave") << true;
        QTest::newRow("the step's signature") << QStringLiteral("SELECT zovek.assinatura('prova', ''::bytea)") << true;
    }
    void aPlainLoginReadsNoErpRow()
    {
        QFETCH(QString, statement);
        QFETCH(bool, refused);
        FixtureDatabase db(FixtureDatabase::Backend::Server);
        db.allowCompany(1);
        db.exec(QStringLiteral("INSERT INTO zovek_ven.pedido(sequencial_pedido, codigo_empresa) VALUES (1, 1)"));
        const QString owner = db.readerRole().replace(QStringLiteral("_leitor"), QStringLiteral("_dono"));
        statement = statement.contains(QStringLiteral("%1")) ? statement.arg(owner) : statement;
        LoginSession login(db, FixtureDatabase::User, FixtureDatabase::Password);
        for (int attempt = 0; attempt < 2; ++attempt) {
            login.error.clear();
            const QString found = login.value(statement);
            if (refused) {
                QVERIFY(found.isNull());
                QVERIFY2(login.error.contains(QStringLiteral("permission denied")), qPrintable(login.error));
            } else {
                QVERIFY2(found == QLatin1String(""), qPrintable(login.error + found));
            }
            // A wrong answer to the challenge opens nothing either.
            QCOMPARE(login.value(QStringLiteral("BEGIN; SELECT zovek.desafio()")).size(), 64);
            QCOMPARE(login.value(QStringLiteral("SELECT zovek.provar(decode(repeat('00', 32), 'hex'))")), QStringLiteral("f"));
            if (!refused)
                QVERIFY2(login.value(statement) == QLatin1String(""), qPrintable(login.error));
            login.value(QStringLiteral("COMMIT"));
        }
    }

    void theRoleStepLeavesNoMembershipBehind()
    {
        FixtureDatabase db(FixtureDatabase::Backend::Server);
        TGlobal_Library library;
        logOn(library, db.location(), FixtureDatabase::User, FixtureDatabase::Password);
        QCOMPARE(GetEmpresaAtual(library.DBXConnection()).toInt(), 1);
        // The session reads as the login itself, a member of no role but
        // the installs' reading roles.
        const MemoryDataSet q = SessionTransaction::read(
            library.DBXConnection(),
            QStringLiteral("SELECT current_user AS papel, zovek.provado() AS provado, "
                           "(SELECT count(*) FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                           "  WHERE m.member = session_user::regrole AND g.rolname NOT LIKE 'z\\_%\\_leitor') AS outros"));
        QCOMPARE(q.rowCount(), 1);
        QCOMPARE(q.value(0, QStringLiteral("papel")).toString(), PostgresConnection::roleNameOf(FixtureDatabase::User));
        QCOMPARE(q.value(0, QStringLiteral("provado")).toBool(), true);
        QCOMPARE(q.value(0, QStringLiteral("outros")).toInt(), 0);
        QCOMPARE(GetUsuarioBanco(library.DBXConnection()), FixtureDatabase::User);
    }

    void serverNotThere_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("shown");
        // Nothing listens on port 1; 10.255.255.1 drops packets, so only the
        // connect timeout ends the wait.
        QTest::newRow("refused") << QStringLiteral("postgresql://teste:segredo123@127.0.0.1:1/erp")
                                 << QStringLiteral("host 127.0.0.1, porta 1, banco erp");
        QTest::newRow("no answer") << QStringLiteral("postgresql://teste:segredo123@10.255.255.1:5432/erp?connect_timeout=2")
                                   << QStringLiteral("host 10.255.255.1, porta 5432, banco erp");
        QTest::newRow("no socket") << QStringLiteral("postgresql://teste@/erp?host=/nonexistent&port=5999&password=segredo123")
                                   << QStringLiteral("host /nonexistent, porta 5999, banco erp");
    }
    void serverNotThere()
    {
        QFETCH(QString, uri);
        QFETCH(QString, shown);
        TGlobal_Library library;
        logOn(library, uri, QString(), QString());
        QElapsedTimer timer;
        timer.start();
        const QString error = errorOf([&] { GetEmpresaAtual(library.DBXConnection()); });
        QVERIFY2(timer.elapsed() < 10000, "the connect timeout must end the wait");
        QVERIFY2(error.contains(shown), qPrintable(error));
        QVERIFY2(!error.contains(QStringLiteral("segredo123")), qPrintable(error));
        QVERIFY(!library.DBXConnection().isOpen());
    }

    void aKilledBackendIsReplacedBeforeTheNextReport()
    {
        const DemoFixture &demo = DemoFixture::get(FixtureDatabase::Backend::Server);
        TGlobal_Library library;
        logOn(library, demo.location, demo.user, DemoFixture::Password);
        R209Parameters parameters;
        parameters.codigoEmpresa = 1;
        parameters.dataInicial = DemoFixture::FirstDay;
        parameters.dataFinal = DemoFixture::Today;
        const QStringList first = ReportFixture::rows(R209Query::open(library.DBXConnection(), parameters), R209Query::columnNames());
        QVERIFY(!first.isEmpty());
        library.SetEmpresa(3);

        const int backend =
            SessionTransaction::read(library.DBXConnection(), QStringLiteral("SELECT pg_backend_pid() AS pid")).value(0, 0).toInt();
        FixtureDatabase::execOnServer(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(backend));
        // Terminating only signals the backend: the next report must meet a
        // session that is really gone, so wait until the server lists it no more.
        const QString stillThere = QStringLiteral("ainda ativa");
        const auto backendLeft = [&] {
            const QString error = errorOf([&] {
                FixtureDatabase::execOnServer(
                    QStringLiteral("DO $$BEGIN IF EXISTS (SELECT FROM pg_stat_activity WHERE pid = %1) "
                                   "THEN RAISE EXCEPTION '%2'; END IF; END$$")
                        .arg(QString::number(backend), stillThere));
            });
            if (!error.isEmpty() && !error.startsWith(stillThere))
                throw Error(error);
            return error.isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(backendLeft(), 10000);

        const QStringList second = ReportFixture::rows(R209Query::open(library.DBXConnection(), parameters), R209Query::columnNames());
        QCOMPARE(second, first);
        // The new session was set up again: the default company, not the one switched to.
        QCOMPARE(GetEmpresaAtual(library.DBXConnection()).toInt(), 1);
    }

    void aCancelledStatementGivesAClearMessage()
    {
        FixtureDatabase db(FixtureDatabase::Backend::Server);
        TGlobal_Library library;
        logOn(library, db.location(), FixtureDatabase::User, FixtureDatabase::Password);
        const int backend =
            SessionTransaction::read(library.DBXConnection(), QStringLiteral("SELECT pg_backend_pid() AS pid")).value(0, 0).toInt();
        QString cancelError;
        std::thread canceller([&] {
            cancelError = errorOf([&] { FixtureDatabase::stopWhenSleeping(QStringLiteral("pg_cancel_backend"), backend); });
        });
        const QString error = errorOf([&] { SessionTransaction::read(library.DBXConnection(), QStringLiteral("SELECT pg_sleep(20)")); });
        canceller.join();
        QCOMPARE(cancelError, QString());
        QCOMPARE(error, QStringLiteral("A consulta foi cancelada no servidor."));
        // The session is still there and still set up.
        QVERIFY(library.DBXConnection().isOpen());
        QCOMPARE(GetEmpresaAtual(library.DBXConnection()).toInt(), 1);
    }

    void createIsAllOrNothing()
    {
        const QString uri = FixtureDatabase::emptyServerDatabase(QStringLiteral("r209_instalacao"));
        // A user name the server cannot take fails after the schemas were made.
        QString error;
        FixtureDatabase::withServerLock([&] {
            error = errorOf([&] { PostgresInstaller::create(uri, QStringLiteral("nome inválido"), QStringLiteral("x"), &LibrarySettings::setRoleSecret); });
        });
        QVERIFY2(!error.isEmpty(), "an invalid user name must fail");
        QCOMPARE(schemasOf(QStringLiteral("r209_instalacao")), QStringList());

        FixtureDatabase::withServerLock([&] {
            PostgresInstaller::create(uri, FixtureDatabase::User, FixtureDatabase::Password, &LibrarySettings::setRoleSecret);
        });
        // The seven of the ERP and pgcrypto's own.
        QCOMPARE(schemasOf(QStringLiteral("r209_instalacao")).size(), 8);
        FixtureDatabase::withServerLock([&] {
            error = errorOf([&] { PostgresInstaller::create(uri, FixtureDatabase::User, FixtureDatabase::Password, &LibrarySettings::setRoleSecret); });
        });
        QVERIFY2(error.contains(QStringLiteral("já contém")), qPrintable(error));
    }

    void passwordsInUrisAreNeverPrinted()
    {
        const DemoFixture &demo = DemoFixture::get(FixtureDatabase::Backend::Server);
        QUrl withPassword(FixtureDatabase::serverUriFor(QStringLiteral("r209_nao_existe"), false));
        withPassword.setUserName(QStringLiteral("teste"));
        withPassword.setPassword(QStringLiteral("segredo123"));
        const QString secretUri = withPassword.toString();
        // A database that is not there, a refused logon, an installer refusal.
        const QList<QStringList> commands{
            {QStringLiteral("rows"), QStringLiteral("--db"), secretUri, QStringLiteral("--company"), QStringLiteral("1"),
             QStringLiteral("--from"), QStringLiteral("01/01/2024"), QStringLiteral("--to"), QStringLiteral("31/01/2024")},
            {QStringLiteral("rows"), QStringLiteral("--db"), demo.location, QStringLiteral("--user"), QStringLiteral("DEMO"),
             QStringLiteral("--password"), QStringLiteral("segredo123"), QStringLiteral("--company"), QStringLiteral("1"),
             QStringLiteral("--from"), QStringLiteral("01/01/2024"), QStringLiteral("--to"), QStringLiteral("31/01/2024")},
            {QStringLiteral("db"), QStringLiteral("create"), secretUri, QStringLiteral("--user"), QStringLiteral("X"),
             QStringLiteral("--password"), QStringLiteral("segredo123")},
        };
        for (const QStringList &arguments : commands) {
            const Run run = runTool(arguments);
            QVERIFY2(run.exitCode > 0, run.err.constData());
            QVERIFY2(!run.err.contains("segredo123") && !run.out.contains("segredo123"), run.err.constData());
            QVERIFY2(!run.err.isEmpty(), "a failure must say why");
        }
    }

    void demoOnTheServerThroughTheTool()
    {
        const QString uri = FixtureDatabase::emptyServerDatabase(QStringLiteral("r209_demo_ferramenta"));
        Run run;
        FixtureDatabase::withServerLock([&] {
            run = runTool({QStringLiteral("db"), QStringLiteral("demo"), uri, QStringLiteral("--orders"), QStringLiteral("30")});
        });
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(run.out.contains("30 pedidos"));
        // The saved logon names the server without credentials and works.
        const QString saved = LibrarySettings::value(LibrarySettings::DemoDatabaseKey);
        QVERIFY(PostgresConnectionText::namesServer(saved));
        QVERIFY(!saved.contains(QStringLiteral("postgres@")));
        TGlobal_Library library;
        logOn(library, saved, LibrarySettings::value(LibrarySettings::DemoUserKey),
              LibrarySettings::value(LibrarySettings::DemoPasswordKey));
        QCOMPARE(GetUsuarioBanco(library.DBXConnection()), QStringLiteral("DEMO"));
        QCOMPARE(SessionTransaction::read(library.DBXConnection(), QStringLiteral("SELECT count(*) AS n FROM zovek_ven.pedido"))
                     .value(0, 0)
                     .toInt(),
                 30);
    }

    // Each demo keeps its logon for its own database: a later demo, in a
    // folder or on the same server, leaves the earlier ones usable with the
    // saved logon, named with or without the credentials the demo was made with.
    void savedLogonOfEachDemo_data()
    {
        QTest::addColumn<QStringList>("made");    // where `db demo` runs, in order
        QTest::addColumn<QStringList>("used");    // the same databases as --db names them later
        const QString folder = QStringLiteral("FOLDER:");
        QTest::newRow("two folders") << QStringList{folder + QStringLiteral("a"), folder + QStringLiteral("b")}
                                     << QStringList{folder + QStringLiteral("a"), folder + QStringLiteral("b")};
        QTest::newRow("server, then a folder")
            << QStringList{FixtureDatabase::serverUriFor(QStringLiteral("r209_demo_logon_a"), true), folder + QStringLiteral("b")}
            << QStringList{FixtureDatabase::serverUriFor(QStringLiteral("r209_demo_logon_a"), false), folder + QStringLiteral("b")};
        QTest::newRow("two databases of one server")
            << QStringList{FixtureDatabase::serverUriFor(QStringLiteral("r209_demo_logon_a"), true),
                           FixtureDatabase::serverUriFor(QStringLiteral("r209_demo_logon_b"), true)}
            << QStringList{FixtureDatabase::serverUriFor(QStringLiteral("r209_demo_logon_a"), false),
                           FixtureDatabase::serverUriFor(QStringLiteral("r209_demo_logon_b"), false)};
    }
    void savedLogonOfEachDemo()
    {
        QFETCH(QStringList, made);
        QFETCH(QStringList, used);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
        const auto place = [&](const QString &database) {
            return database.startsWith(QStringLiteral("FOLDER:")) ? scratch.filePath(database.mid(7)) : database;
        };
        const bool onServer = made.constFirst().startsWith(QStringLiteral("postgres"));
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        const QString from = r209::DemoDatabase::firstBillingDay(QDate::currentDate()).toString(QStringLiteral("dd/MM/yyyy"));
        // The demo user's login belongs to the whole server: other test
        // processes wait on the lock while it has the demos' passwords.
        const auto work = [&] {
            for (const QString &database : made) {
                if (PostgresConnectionText::namesServer(database))
                    FixtureDatabase::emptyServerDatabase(PostgresConnectionText::parse(database).value(QStringLiteral("dbname")));
                const Run run = runTool({QStringLiteral("db"), QStringLiteral("demo"), place(database), QStringLiteral("--orders"),
                                         QStringLiteral("5")}, 300000, environment);
                QVERIFY2(run.exitCode == 0, run.err.constData());
            }
            for (const QString &database : used) {
                const Run run = runTool({QStringLiteral("rows"), QStringLiteral("--db"), place(database), QStringLiteral("--saved-logon"),
                                         QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--from"), from,
                                         QStringLiteral("--to"), today}, 300000, environment);
                QVERIFY2(run.exitCode == 0, qPrintable(place(database) + QStringLiteral(": ") + run.errText()));
                QVERIFY2(run.out.count('\n') > 1, "the demo's rows");
            }
        };
        if (!onServer) {
            work();
            return;
        }
        FixtureDatabase::withServerLock([&] {
            work();
            // The demo fixture of other tests logs on with its own password.
            FixtureDatabase::execOnServer(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'")
                                              .arg(PostgresConnection::roleNameOf(QStringLiteral("DEMO")),
                                                   ScramVerifier::make(DemoFixture::Password)));
        });
    }

    // Two demos at once on databases of one server, with one settings file:
    // the demo login's password the server ends with is the one both saved
    // logons hold.
    void twoDemosAtOnceOnOneServer()
    {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
        const QStringList databases{QStringLiteral("r209_demo_junto_a"), QStringLiteral("r209_demo_junto_b")};
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        FixtureDatabase::withServerLock([&] {
            QList<QProcess *> demos;
            for (const QString &database : databases) {
                const QString uri = FixtureDatabase::emptyServerDatabase(database);
                auto *demo = new QProcess(this);
                demo->setProcessEnvironment(environment);
                demo->start(toolPath(), {QStringLiteral("db"), QStringLiteral("demo"), uri, QStringLiteral("--orders"), QStringLiteral("5")});
                demos.append(demo);
            }
            for (QProcess *demo : std::as_const(demos)) {
                QVERIFY(demo->waitForFinished(300000));
                QVERIFY2(demo->exitStatus() == QProcess::NormalExit && demo->exitCode() == 0, demo->readAllStandardError().constData());
                delete demo;
            }
            for (const QString &database : databases) {
                const Run run = runTool({QStringLiteral("rows"), QStringLiteral("--db"), FixtureDatabase::serverUriFor(database, false),
                                         QStringLiteral("--saved-logon"), QStringLiteral("--company"), QStringLiteral("1"),
                                         QStringLiteral("--from"), today, QStringLiteral("--to"), today}, 300000, environment);
                QVERIFY2(run.exitCode == 0, qPrintable(database + QStringLiteral(": ") + run.errText()));
            }
            FixtureDatabase::execOnServer(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'")
                                              .arg(PostgresConnection::roleNameOf(QStringLiteral("DEMO")),
                                                   ScramVerifier::make(DemoFixture::Password)));
        });
    }
};

QTEST_GUILESS_MAIN(TestR209Server)
#include "tst_r209server.moc"
