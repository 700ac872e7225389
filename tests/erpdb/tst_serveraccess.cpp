// Who can read what on the server, tried as an attacker would: a login
// calling the role step's routines by hand, planting its own proof, reading
// another company's rows after a real proof; the server's log searched for
// the role secret; empty passwords; and a database installed by an earlier
// version brought up to date by `r209 db upgrade`.

#include "ErrorMessage.h"
#include "FixtureDatabase.h"
#include "ToolProcess.h"
#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/PostgresDatabase.h"
#include "erpdb/PostgresInstaller.h"
#include "erpdb/PostgresUri.h"
#include "erpdb/RoleProof.h"
#include "erpdb/ScramVerifier.h"
#include "base/SqlErrorText.h"
#include "base/Error.h"
#include "session/LibrarySettings.h"
#include "session/SessionQueries.h"
#include "session/SqlStatement.h"
#include "session/TGlobal_Library.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace r209;

namespace {

int connectionCounter = 0;

// A connection as the login alone, to the server database at `uri`.
class Login
{
public:
    Login(const QString &uri, const QString &user, const QString &password)
        : m_name(QStringLiteral("login-%1").arg(++connectionCounter))
    {
        m_db = PostgresDatabase::openSession(m_name, PostgresUri::parse(uri), user, password);
    }
    ~Login()
    {
        m_db = QSqlDatabase();
        EmbeddedDatabase::close(m_name);
    }

    // Runs `sql`; the first column of the first row, or an invalid value
    // when it fails (the error is in `error`).
    QVariant value(const QString &sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql)) {
            error = q.lastError().databaseText();
            return {};
        }
        return q.next() ? q.value(0) : QVariant();
    }

    // The role step as psql would run it, answering with `secret`.
    bool prove(const QString &secret)
    {
        const QByteArray challenge = value(QStringLiteral("SELECT zovek.desafio()")).toByteArray();
        const QString answer = QString::fromLatin1(RoleProof::answer(secret, challenge).toHex());
        return value(QStringLiteral("SELECT zovek.provar(decode('%1', 'hex'))").arg(answer)).toBool();
    }

    int count(const QString &table, const QString &where = QStringLiteral("true"))
    {
        const QVariant n = value(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where));
        return n.isValid() ? n.toInt() : -1;
    }

    QString error;

private:
    QString m_name;
    QSqlDatabase m_db;
};

// One value read as the cluster's superuser in database `database`.
QVariant superuserValue(const QString &database, const QString &sql)
{
    const QString name = QStringLiteral("superuser-%1").arg(++connectionCounter);
    QVariant result;
    {
        QSqlDatabase db = PostgresDatabase::open(name, PostgresUri::parse(FixtureDatabase::serverUriFor(database, true)),
                                                 QString(), QString());
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            const QString message = SqlErrorText::of(q.lastError());
            db = QSqlDatabase();
            EmbeddedDatabase::close(name);
            throw Error(message + QStringLiteral(" in ") + sql);
        }
        if (q.next())
            result = q.value(0);
    }
    EmbeddedDatabase::close(name);
    return result;
}

QString resourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("%1 não encontrado").arg(path));
    return QString::fromUtf8(file.readAll());
}

// The salted SHA-256 an earlier version kept for the role secret.
QString earlierRoleHash(const QString &secret)
{
    const QByteArray salt = QByteArrayLiteral("0123456789abcdef");
    const QByteArray digest = QCryptographicHash::hash(salt + secret.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("sha256$%1$%2").arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(digest.toHex()));
}

const QString EarlierUser = QStringLiteral("ANTIGO");
const QString EarlierPassword = QStringLiteral("senha-do-antigo");

// A database `name` as an earlier version installed it, with orders of
// companies 1 and 2 and the earlier user allowed company 1.
QString earlierInstall(const QString &name)
{
    const QString uri = FixtureDatabase::emptyServerDatabase(name);
    superuserValue(name, resourceText(QStringLiteral(":/erpdb/sql/postgresql/schema.sql")));
    superuserValue(name, resourceText(QStringLiteral(R209_EARLIER_INSTALL)));
    superuserValue(name, QStringLiteral("INSERT INTO zovek.papel(nome, senha_hash) VALUES ('ZOVEK_USER', '%1')")
                             .arg(earlierRoleHash(QStringLiteral("ANTIGO123"))));
    FixtureDatabase::withServerLock([&] {
        const QString role = PostgresDatabase::roleNameOf(EarlierUser);
        if (superuserValue(name, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = '%1'").arg(role)).isNull())
            superuserValue(name, QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
        superuserValue(name, QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(role, ScramVerifier::make(EarlierPassword)));
        superuserValue(name, QStringLiteral("GRANT zovek_logon TO %1").arg(role));
    });
    superuserValue(name, QStringLiteral("INSERT INTO zovek.usuario(nome) VALUES ('%1')").arg(EarlierUser));
    superuserValue(name, QStringLiteral("INSERT INTO zovek.permissao_empresa(usuario, codigo_empresa) VALUES ('%1', 1)").arg(EarlierUser));
    superuserValue(name, QStringLiteral("INSERT INTO zovek_ven.pedido(sequencial_pedido, codigo_empresa) VALUES (1, 1), (2, 2)"));
    return uri;
}

} // namespace

class TestServerAccess : public QObject
{
    Q_OBJECT

private slots:
    // The role step's routines called straight from a login, in autocommit
    // or in a committed transaction, with the right secret: that backend
    // reads, and the next one reads nothing and is a member of nothing new.
    void theRoutinesLeaveNoPrivilegeBehind_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("autocommit") << false;
        QTest::newRow("committed transaction") << true;
    }
    void theRoutinesLeaveNoPrivilegeBehind()
    {
        QFETCH(bool, inTransaction);
        FixtureDatabase db(FixtureDatabase::Backend::Server);
        db.allowCompany(1);
        db.exec(QStringLiteral("INSERT INTO zovek_ven.pedido(sequencial_pedido, codigo_empresa) VALUES (1, 1)"));
        const QString secret = LibrarySettings::value(db.roleSecretKey());
        const QString owner = db.readerRole().replace(QStringLiteral("_leitor"), QStringLiteral("_dono"));
        {
            Login first(db.location(), FixtureDatabase::User, FixtureDatabase::Password);
            if (inTransaction)
                first.value(QStringLiteral("BEGIN"));
            QVERIFY2(first.prove(secret), qPrintable(first.error));
            QCOMPARE(first.count(QStringLiteral("zovek_ven.pedido")), 1);
            if (inTransaction)
                first.value(QStringLiteral("COMMIT"));
            QCOMPARE(first.count(QStringLiteral("zovek_ven.pedido")), 1);
        }
        Login next(db.location(), FixtureDatabase::User, FixtureDatabase::Password);
        QCOMPARE(next.count(QStringLiteral("zovek_ven.pedido")), 0);
        QCOMPARE(next.value(QStringLiteral("SELECT zovek.provado()")).toBool(), false);
        QCOMPARE(next.value(QStringLiteral("SELECT pg_has_role(session_user, '%1', 'MEMBER')").arg(owner)).toBool(), false);
        QVERIFY(!next.value(QStringLiteral("SET ROLE %1").arg(owner)).isValid());
        QVERIFY2(next.error.contains(QStringLiteral("permission denied")), qPrintable(next.error));
    }

    // A login that makes the proof's table itself, or the challenge's with a
    // value it chose, reads nothing and cannot pass the step in that backend.
    void aPlantedTableProvesNothing_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("proof") << QStringLiteral("CREATE TEMPORARY TABLE zovek_provado()");
        QTest::newRow("challenge") << QStringLiteral("CREATE TEMPORARY TABLE zovek_desafio(valor bytea)");
    }
    void aPlantedTableProvesNothing()
    {
        QFETCH(QString, planted);
        FixtureDatabase db(FixtureDatabase::Backend::Server);
        db.allowCompany(1);
        db.exec(QStringLiteral("INSERT INTO zovek_ven.pedido(sequencial_pedido, codigo_empresa) VALUES (1, 1)"));
        const QString secret = LibrarySettings::value(db.roleSecretKey());
        Login login(db.location(), FixtureDatabase::User, FixtureDatabase::Password);
        QVERIFY(login.value(planted).isNull());
        QVERIFY2(login.error.isEmpty(), qPrintable(login.error));
        QCOMPARE(login.value(QStringLiteral("SELECT zovek.provado()")).toBool(), false);
        QCOMPARE(login.count(QStringLiteral("zovek_ven.pedido")), 0);
        login.error.clear();
        QVERIFY(!login.prove(secret));
        QVERIFY2(login.error.contains(QStringLiteral("estranha ao ERP")), qPrintable(login.error));
        QCOMPARE(login.count(QStringLiteral("zovek_ven.pedido")), 0);
    }

    void theStepRefusesSessionsAboveRowSecurity()
    {
        FixtureDatabase db(FixtureDatabase::Backend::Server);
        const QString database = QUrl(db.location()).path().mid(1);
        const QString error = errorOf([&] { superuserValue(database, QStringLiteral("SELECT zovek.desafio()")); });
        QVERIFY2(error.contains(QStringLiteral("superusuários")), qPrintable(error));
    }

    // A session that passed the step by hand, with the real secret, reads
    // only the companies its user may use, in every table that has a
    // company or hangs on an order.
    void anotherCompanysRowsStayHidden_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key"); // the row of company 1 has 1, the other company's 2
        QTest::newRow("companies") << QStringLiteral("zovek_fis.empresa") << QStringLiteral("codigo_empresa");
        QTest::newRow("orders") << QStringLiteral("zovek_ven.pedido") << QStringLiteral("sequencial_pedido");
        QTest::newRow("parameters") << QStringLiteral("zovek_ven.parametros") << QStringLiteral("codigo_empresa");
        QTest::newRow("manifests") << QStringLiteral("zovek_ven.romaneio") << QStringLiteral("sequencial_romaneio");
        QTest::newRow("order items") << QStringLiteral("zovek_ven.item_pedido") << QStringLiteral("sequencial_item_pedido");
        QTest::newRow("invoices") << QStringLiteral("zovek_mat.nota_saida") << QStringLiteral("sequencial_nota_saida");
        QTest::newRow("permissions") << QStringLiteral("zovek.permissao_empresa") << QStringLiteral("codigo_empresa");
    }
    void anotherCompanysRowsStayHidden()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        FixtureDatabase db(FixtureDatabase::Backend::Server);
        db.allowCompany(1);
        db.allowCompany(2, QStringLiteral("OUTRO"));
        for (int company : {1, 2}) {
            const QVariantList values{company};
            db.exec(QStringLiteral("INSERT INTO zovek_fis.empresa(codigo_empresa) VALUES (?)"), values);
            db.exec(QStringLiteral("INSERT INTO zovek_ven.parametros(codigo_empresa) VALUES (?)"), values);
            db.exec(QStringLiteral("INSERT INTO zovek_ven.romaneio(sequencial_romaneio, codigo_empresa) VALUES (?, ?)"), {company, company});
            db.exec(QStringLiteral("INSERT INTO zovek_ven.pedido(sequencial_pedido, codigo_empresa) VALUES (?, ?)"), {company, company});
            db.exec(QStringLiteral("INSERT INTO zovek_ven.item_pedido(sequencial_item_pedido, sequencial_pedido) VALUES (?, ?)"), {company, company});
            db.exec(QStringLiteral("INSERT INTO zovek_mat.nota_saida(sequencial_nota_saida, sequencial_pedido) VALUES (?, ?)"), {company, company});
        }
        Login login(db.location(), FixtureDatabase::User, FixtureDatabase::Password);
        QVERIFY2(login.prove(LibrarySettings::value(db.roleSecretKey())), qPrintable(login.error));
        QCOMPARE(login.count(table, key + QStringLiteral(" = 1")), 1);
        QCOMPARE(login.count(table, key + QStringLiteral(" = 2")), 0);
        QCOMPARE(login.count(table), 1);
    }

    // With every statement logged, neither the role secret nor what it is
    // derived into reaches the log: not at install, not at a logon, not at
    // a failed role step.
    void theSecretNeverReachesTheServerLog()
    {
        const QString folder = qEnvironmentVariable("R209_PG_DIR");
        if (folder.isEmpty())
            QSKIP("the server log is known only for the cluster of scripts/pgcluster.sh (R209_PG_DIR)");
        const QString database = QStringLiteral("r209_registro");
        FixtureDatabase::emptyServerDatabase(database);
        superuserValue(QStringLiteral("postgres"), QStringLiteral("ALTER DATABASE %1 SET log_statement = 'all'").arg(database));
        const QString uri = FixtureDatabase::serverUriFor(database, true);
        const QString user = QStringLiteral("REGISTRO");
        const QString password = QStringLiteral("senha-registro-9");
        ToolRun run;
        FixtureDatabase::withServerLock([&] {
            run = runTool({QStringLiteral("db"), QStringLiteral("create"), uri, QStringLiteral("--user"), user,
                           QStringLiteral("--password"), password});
        });
        QVERIFY2(run.exitCode == 0, run.err.constData());
        superuserValue(database, QStringLiteral("INSERT INTO zovek.permissao_empresa(usuario, codigo_empresa) VALUES ('%1', 1)").arg(user));
        const QString id = superuserValue(database, QStringLiteral("SELECT id FROM zovek.instalacao")).toString();
        const QString key = LibrarySettings::roleSecretKey(id);
        const QString secret = LibrarySettings::value(key);
        QVERIFY(!secret.isEmpty());
        const QString stored = superuserValue(database, QStringLiteral("SELECT senha_hash FROM zovek.papel")).toString();
        QCOMPARE(stored, RoleProof::verifier(secret));

        const QStringList rows{QStringLiteral("rows"), QStringLiteral("--db"), FixtureDatabase::serverUriFor(database, false),
                               QStringLiteral("--user"), user, QStringLiteral("--password"), password,
                               QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--from"),
                               QStringLiteral("01/01/2024"), QStringLiteral("--to"), QStringLiteral("31/01/2024")};
        run = runTool(rows);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        LibrarySettings::setValue(key, secret + QStringLiteral("0"));
        run = runTool(rows);
        LibrarySettings::setValue(key, secret);
        QVERIFY(run.exitCode > 0);
        QVERIFY2(run.err.contains("ORA-01979"), run.err.constData());

        QFile log(folder + QStringLiteral("/server.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        // Logging was on for the logon and for the failed step.
        QVERIFY(text.count("zovek.provar(") >= 2);
        const QByteArray clientKey = QMessageAuthenticationCode::hash("Client Key", secret.toUtf8(), QCryptographicHash::Sha256);
        for (const QByteArray &hidden : {secret.toUtf8(), stored.section(QLatin1Char('$'), 1).toUtf8(), clientKey.toHex(),
                                         password.toUtf8()})
            QVERIFY2(!text.contains(hidden), hidden.constData());
    }

    // An empty password never logs on, whatever libpq could find instead
    // (PGPASSWORD, a password file), on either backend, with one message.
    void anEmptyPasswordIsRefused_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("variable");
        for (const char *backend : {"embedded", "postgresql"}) {
            QTest::addRow("%s, PGPASSWORD", backend) << QString::fromLatin1(backend) << QStringLiteral("PGPASSWORD");
            QTest::addRow("%s, password file", backend) << QString::fromLatin1(backend) << QStringLiteral("PGPASSFILE");
        }
    }
    void anEmptyPasswordIsRefused()
    {
        QFETCH(QString, backend);
        QFETCH(QString, variable);
        FixtureDatabase db(backend == QLatin1String("postgresql") ? FixtureDatabase::Backend::Server
                                                                   : FixtureDatabase::Backend::Embedded);
        db.allowCompany(1);
        QTemporaryDir scratch;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (variable == QLatin1String("PGPASSFILE")) {
            QFile file(scratch.filePath(QStringLiteral("pgpass")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("*:*:*:*:" + FixtureDatabase::Password.toUtf8() + "\n") > 0);
            file.close();
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            environment.insert(variable, file.fileName());
        } else {
            environment.insert(variable, FixtureDatabase::Password);
        }
        const ToolRun run = runTool({QStringLiteral("rows"), QStringLiteral("--db"), db.location(), QStringLiteral("--user"),
                                     FixtureDatabase::User, QStringLiteral("--password"), QString(), QStringLiteral("--company"),
                                     QStringLiteral("1"), QStringLiteral("--from"), QStringLiteral("01/01/2024"),
                                     QStringLiteral("--to"), QStringLiteral("31/01/2024")},
                                    300000, environment);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errText(), QStringLiteral("r209: Usuário ou senha inválidos; logon negado.\n"));
    }

    // A server that lets a login in without asking for its password checked
    // nothing the user typed: the session is refused.
    void aLogonThePasswordDidNotOpenIsRefused()
    {
        const QString uri = FixtureDatabase::serverUriFor(QStringLiteral("postgres"), true);
        const PostgresUri parsed = PostgresUri::parse(uri);
        const QString error = errorOf([&] { Login trusted(uri, parsed.user, QStringLiteral("qualquer")); });
        QVERIFY2(error.contains(QStringLiteral("sem conferir a senha")), qPrintable(error));
    }

    void upgradeBringsAnEarlierInstallUpToDate()
    {
        const QString database = QStringLiteral("r209_anterior");
        const QString uri = earlierInstall(database);
        ToolRun run;
        FixtureDatabase::withServerLock([&] { run = runTool({QStringLiteral("db"), QStringLiteral("upgrade"), uri}); });
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY2(run.out.contains("Banco atualizado"), run.out.constData());

        // The earlier login logs on with the new secret and reads its company only.
        const QString location = FixtureDatabase::serverUriFor(database, false);
        TGlobal_Library library;
        DatabaseConnection &c = library.DBXConnection();
        c.setParam(ConnectionParams::Database, location);
        c.setParam(ConnectionParams::UserName, EarlierUser);
        c.setParam(ConnectionParams::Password, EarlierPassword);
        c.setParam(ConnectionParams::DefaultCompany, QStringLiteral("1"));
        QCOMPARE(GetUsuarioBanco(c), EarlierUser);
        SqlStatement orders(c);
        orders.setText(QStringLiteral("SELECT count(*) AS n, min(codigo_empresa) AS empresa FROM zovek_ven.pedido"));
        QVERIFY(orders.open());
        QCOMPARE(orders.value(QStringLiteral("n")).toInt(), 1);
        QCOMPARE(orders.value(QStringLiteral("empresa")).toInt(), 1);

        // The earlier role step and group role open nothing any more.
        Login plain(location, EarlierUser, EarlierPassword);
        QCOMPARE(plain.count(QStringLiteral("zovek_ven.pedido")), 0);
        QVERIFY(!plain.value(QStringLiteral("SELECT zovek.set_role('ANTIGO123')")).isValid());
        QCOMPARE(superuserValue(database, QStringLiteral("SELECT has_table_privilege('zovek_user', 'zovek_ven.pedido', 'SELECT')")).toBool(),
                 false);

        FixtureDatabase::withServerLock([&] { run = runTool({QStringLiteral("db"), QStringLiteral("upgrade"), uri}); });
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY2(run.out.contains("já está atualizado"), run.out.constData());
        FixtureDatabase::withServerLock([&] {
            run = runTool({QStringLiteral("db"), QStringLiteral("create"), uri, QStringLiteral("--user"), QStringLiteral("NOVO"),
                           QStringLiteral("--password"), QStringLiteral("senha-nova-1")});
        });
        QVERIFY(run.exitCode > 0);
        QVERIFY2(run.err.contains("já contém"), run.err.constData());
    }

    void upgradeRefusesWhatItDoesNotRecognise_data()
    {
        QTest::addColumn<QString>("setUp"); // statements run as the superuser in the new database
        QTest::addColumn<QString>("message");
        QTest::newRow("empty database") << QString() << QStringLiteral("não contém o ERP");
        QTest::newRow("one schema") << QStringLiteral("CREATE SCHEMA zovek") << QStringLiteral("só parte");
        QTest::newRow("tables without a role step") << QStringLiteral("SCHEMA") << QStringLiteral("não reconhece");
    }
    void upgradeRefusesWhatItDoesNotRecognise()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, message);
        const QString database = QStringLiteral("r209_desconhecido");
        const QString uri = FixtureDatabase::emptyServerDatabase(database);
        if (setUp == QLatin1String("SCHEMA"))
            setUp = resourceText(QStringLiteral(":/erpdb/sql/postgresql/schema.sql"));
        if (!setUp.isEmpty())
            superuserValue(database, setUp);
        const QVariant before = superuserValue(database, QStringLiteral("SELECT count(*) FROM pg_class"));
        ToolRun run;
        FixtureDatabase::withServerLock([&] { run = runTool({QStringLiteral("db"), QStringLiteral("upgrade"), uri}); });
        QVERIFY(run.exitCode > 0);
        QVERIFY2(run.errText().contains(message), run.err.constData());
        QCOMPARE(superuserValue(database, QStringLiteral("SELECT count(*) FROM pg_class")), before);
    }

    void upgradeOfAnEmbeddedFolder()
    {
        FixtureDatabase db(FixtureDatabase::Backend::Embedded);
        ToolRun run = runTool({QStringLiteral("db"), QStringLiteral("upgrade"), db.location()});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(run.out.contains("já está atualizado"));
        QTemporaryDir empty;
        run = runTool({QStringLiteral("db"), QStringLiteral("upgrade"), empty.path()});
        QVERIFY(run.exitCode > 0);
        QVERIFY(!run.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestServerAccess)
#include "tst_serveraccess.moc"
