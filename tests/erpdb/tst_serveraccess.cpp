// Who can read what on the server, tried as an attacker would: a login
// calling the role step's routines by hand, forging or copying a proof or a
// challenge, reading another company's rows after a real proof, logins
// that row-level security would not hold, members of the built-in roles
// that read or write every table; the server's log searched for the role
// secret and the logins' verifiers; empty passwords; r209 db user add; and
// databases installed by earlier versions brought up to date by
// `r209 db upgrade`.

#include "ErrorMessage.h"
#include "FixtureDatabase.h"
#include "LoginSession.h"
#include "ToolProcess.h"
#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/PostgresConnection.h"
#include "erpdb/PostgresInstaller.h"
#include "erpdb/RoleProof.h"
#include "erpdb/ScramVerifier.h"
#include "base/SqlErrorText.h"
#include "base/Error.h"
#include "session/LibrarySettings.h"
#include "session/SessionQueries.h"
#include "session/SessionTransaction.h"
#include "session/TGlobal_Library.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace r209;

namespace {

// Builds server databases, current or in an earlier form, and checks what a login can read or
// change in them by three routes: plain LoginSession statements, the library's own connection, and
// the r209 tool run as a process. The helpers here prepare orders, roles and earlier installs;
// superuserValue looks at the real contents past row-level security, so a test can tell hidden
// rows from absent ones. Roles belong to the whole cluster and outlive a database, so role changes
// run under withServerLock and tests drop the logins they make. This counter gives each superuser
// connection its own name.
int connectionCounter = 0;

// One value read as the cluster's superuser in database `database`.
QVariant superuserValue(const QString &database, const QString &sql)
{
    // Qt finds connections by name in a table shared by the whole process, so a name used twice
    // would replace a connection still in use.
    const QString name = QStringLiteral("superuser-%1").arg(++connectionCounter);
    QVariant result;
    {
        // The block ends the life of the query and the handle before close() runs below, because
        // Qt wants no object left that uses a connection when it is removed.
        QSqlDatabase db = FixtureDatabase::openServer(name, FixtureDatabase::serverUriFor(database, true));
        QSqlQuery q(db);
        // One exec may carry a whole script: PostgreSQL runs several statements sent as one
        // string, and the installs below send their SQL files this way.
        if (!q.exec(sql)) {
            // The message is read before the handle is let go, and the connection is closed before
            // the throw, so that a failing statement leaves no named connection behind.
            const QString message = SqlErrorText::of(q.lastError());
            db = QSqlDatabase();
            EmbeddedDatabase::close(name);
            throw Error(message + QStringLiteral(" in ") + sql);
        }
        // A statement that returns no row leaves `result` a null QVariant; earlierLoginAndOrders
        // uses that to see whether a role exists.
        if (q.next())
            result = q.value(0);
    }
    EmbeddedDatabase::close(name);
    return result;
}

QString databaseOf(const FixtureDatabase &db)
{
    // The path of a server URI is "/name"; mid(1) drops the slash and leaves the bare database
    // name.
    return QUrl(db.location()).path().mid(1);
}

QString resourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("%1 não encontrado").arg(path));
    return QString::fromUtf8(file.readAll());
}

// A server database with company 1's order 1 and company 2's order 2, the
// test user allowed company 1.
void withTwoOrders(FixtureDatabase &db)
{
    // Permission for company 1 alone makes the two orders tell the outcomes apart: 0 visible
    // orders means no proof, 1 means a proof with the company filter at work, 2 would mean that
    // the filter is missing.
    db.allowCompany(1);
    db.exec(QStringLiteral("INSERT INTO zovek_ven.pedido(sequencial_pedido, codigo_empresa) VALUES (1, 1), (2, 2)"));
}

QString secretOf(FixtureDatabase &db)
{
    // The secret comes from the library's settings, not from the database, which holds only a
    // verifier of it.
    return LibrarySettings::value(db.roleSecretKey());
}

// The answer to a challenge given in hex.
QString answerTo(const QString &secret, const QString &challengeHex)
{
    // The answer is computed over the challenge's bytes, not over its hex digits, and goes back to
    // hex because the statements wrap it in decode('...', 'hex').
    return QString::fromLatin1(RoleProof::answer(secret, QByteArray::fromHex(challengeHex.toLatin1())).toHex());
}

// A login role of the whole server with `attributes`, member of `memberOf`,
// for one test: dropped (after the database that grants it) by the caller.
void makeLogin(const QString &role, const QString &password, const QString &attributes, const QStringList &memberOf)
{
    FixtureDatabase::withServerLock([&] {
        // A run that broke off may have left the role behind, and CREATE ROLE would then fail. The
        // name goes in unquoted, so it must be a plain lower-case identifier to be found again by
        // that name.
        FixtureDatabase::execOnServer(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
        // The server receives a ready SCRAM verifier in place of the password, so the plain text
        // is in no statement; the login still opens with the plain password.
        FixtureDatabase::execOnServer(QStringLiteral("CREATE ROLE %1 LOGIN %2 PASSWORD '%3'")
                                          .arg(role, attributes, ScramVerifier::make(password)));
        for (const QString &group : memberOf)
            FixtureDatabase::execOnServer(QStringLiteral("GRANT %1 TO %2").arg(group, role));
    });
}

void dropLogin(const QString &role)
{
    // Takes the server lock itself, so it is called outside other withServerLock blocks. IF EXISTS
    // lets it run for a role that was never made; it also serves for groups without LOGIN.
    FixtureDatabase::withServerLock([&] { FixtureDatabase::execOnServer(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role)); });
}

// The salted SHA-256 the oldest version kept for the role secret.
QString earlierRoleHash(const QString &secret)
{
    // A fixed salt of 16 bytes keeps the hash the same in every run. The digest covers the raw
    // salt bytes followed by the secret, while the stored text shows salt and digest in hex, as
    // sha256$ plus 32 digits, $ and 64 digits.
    const QByteArray salt = QByteArrayLiteral("0123456789abcdef");
    const QByteArray digest = QCryptographicHash::hash(salt + secret.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("sha256$%1$%2").arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(digest.toHex()));
}

// Kept in capitals as the ERP's user name; the name of the server role is derived from it by
// PostgresConnection::roleNameOf. The upgrade tests share this login.
const QString EarlierUser = QStringLiteral("ANTIGO");
const QString EarlierPassword = QStringLiteral("senha-do-antigo");

// The earlier login, allowed company 1, with orders of companies 1 and 2.
void earlierLoginAndOrders(const QString &name, const QString &group)
{
    FixtureDatabase::withServerLock([&] {
        const QString role = PostgresConnection::roleNameOf(EarlierUser);
        // The role is made only when it is absent, because it survives the database of an earlier
        // test. The password is set again each time, so the login works with EarlierPassword
        // whatever state the role was in.
        if (superuserValue(name, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = '%1'").arg(role)).isNull())
            superuserValue(name, QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
        superuserValue(name, QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(role, ScramVerifier::make(EarlierPassword)));
        // `group` is what opens the install to the login: zovek_logon in the form with group
        // roles, the install's reader role in the later one.
        superuserValue(name, QStringLiteral("GRANT %1 TO %2").arg(group, role));
    });
    superuserValue(name, QStringLiteral("INSERT INTO zovek.usuario(nome) VALUES ('%1')").arg(EarlierUser));
    superuserValue(name, QStringLiteral("INSERT INTO zovek.permissao_empresa(usuario, codigo_empresa) VALUES ('%1', 1)").arg(EarlierUser));
    superuserValue(name, QStringLiteral("INSERT INTO zovek_ven.pedido(sequencial_pedido, codigo_empresa) VALUES (1, 1), (2, 2)"));
}

// A database `name` as the oldest version installed it: group roles.
QString groupRolesInstall(const QString &name)
{
    const QString uri = FixtureDatabase::emptyServerDatabase(name);
    // The schema comes first because the install script works on its tables; the row in
    // zovek.papel then needs what both have made.
    superuserValue(name, resourceText(QStringLiteral(":/erpdb/sql/postgresql/schema.sql")));
    superuserValue(name, resourceText(QStringLiteral(R209_EARLIER_INSTALL)));
    // "ANTIGO123" is this install's role secret; the upgrade test later passes it to
    // zovek.set_role to see that it opens nothing any more.
    superuserValue(name, QStringLiteral("INSERT INTO zovek.papel(nome, senha_hash) VALUES ('ZOVEK_USER', '%1')")
                             .arg(earlierRoleHash(QStringLiteral("ANTIGO123"))));
    earlierLoginAndOrders(name, QStringLiteral("zovek_logon"));
    return uri;
}

// A database `name` as the version before this one installed it: the
// install's own roles, its challenge and proof temporary tables. Its role
// secret is in this process's settings.
QString temporaryProofInstall(const QString &name)
{
    const QString uri = FixtureDatabase::emptyServerDatabase(name);
    // Eight bytes are filled as two 32-bit numbers and give an id of 16 hex digits. The owner and
    // reader roles carry it in their names, so a new id for each install keeps them apart from
    // roles already in the cluster.
    QByteArray bytes(8, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), 2);
    const QString id = QString::fromLatin1(bytes.toHex());
    superuserValue(name, resourceText(QStringLiteral(":/erpdb/sql/postgresql/schema.sql")));
    // pgcrypto has to be in its schema before the install script runs, since the script names that
    // schema wherever it has @cripto@.
    superuserValue(name, QStringLiteral("CREATE SCHEMA zovek_cripto; CREATE EXTENSION pgcrypto SCHEMA zovek_cripto"));
    FixtureDatabase::withServerLock([&] {
        superuserValue(name, QStringLiteral("CREATE ROLE %1 NOLOGIN; CREATE ROLE %2 NOLOGIN")
                                 .arg(PostgresInstaller::ownerRole(id), PostgresInstaller::readerRole(id)));
    });
    // The script is a template: its four marks become the two role names, the pgcrypto schema and
    // the id. The roles must exist by then, which is why they are created first.
    QString install = resourceText(QStringLiteral(R209_TEMPORARY_PROOF_INSTALL));
    install.replace(QStringLiteral("@dono@"), PostgresInstaller::ownerRole(id));
    install.replace(QStringLiteral("@leitor@"), PostgresInstaller::readerRole(id));
    install.replace(QStringLiteral("@cripto@"), QStringLiteral("zovek_cripto"));
    install.replace(QStringLiteral("@id@"), id);
    superuserValue(name, install);
    const QString secret = RoleProof::newSecret();
    // The plain secret goes to this process's settings under the install's id, and only its
    // verifier goes into the database. The library can then prove the secret in the tests as a
    // real client does.
    LibrarySettings::setRoleSecret(id, secret);
    superuserValue(name, QStringLiteral("INSERT INTO zovek.papel(nome, senha_hash) VALUES ('ZOVEK_USER', '%1')")
                             .arg(RoleProof::verifier(secret)));
    earlierLoginAndOrders(name, PostgresInstaller::readerRole(id));
    return uri;
}

// The orders the earlier user reads through the library, and the lowest
// company among them.
QPair<int, int> ordersReadByTheLibrary(const QString &location)
{
    TGlobal_Library library;
    DatabaseConnection &c = library.DBXConnection();
    c.setParam(ConnectionParams::Database, location);
    c.setParam(ConnectionParams::UserName, EarlierUser);
    c.setParam(ConnectionParams::Password, EarlierPassword);
    c.setParam(ConnectionParams::DefaultCompany, QStringLiteral("1"));
    // The lowest company is read beside the count to show whose rows are seen: (1, 1) is the one
    // order of company 1, while one order of company 2 would give (1, 2). With no visible row the
    // minimum is NULL and toInt() makes it 0.
    const MemoryDataSet rows =
        SessionTransaction::read(c, QStringLiteral("SELECT count(*) AS n, min(codigo_empresa) AS empresa FROM zovek_ven.pedido"));
    return {rows.value(0, 0).toInt(), rows.value(0, 1).toInt()};
}

} // namespace

// The tests make their databases and logins themselves. LoginSession sends the role step's
// statements by hand and holds one backend, so BEGIN and COMMIT on it decide how long a proof
// lives. Its value() gives a null string on failure and leaves the message in `error`, which the
// checks below rely on.
class TestServerAccess : public QObject
{
    Q_OBJECT

private slots:
    // The proof lasts the transaction that proved the secret: the same
    // backend reads nothing after its commit, another backend nothing at
    // all, and no membership is left behind. In autocommit the challenge
    // is gone with its statement's transaction.
    void theProofLastsOneTransaction()
    {
        FixtureDatabase db(FixtureDatabase::Backend::Server);
        withTwoOrders(db);
        const QString secret = secretOf(db);
        // The two roles of an install differ only in their ending, so the owner's name is made
        // from the reader's by replacing _leitor with _dono.
        const QString owner = db.readerRole().replace(QStringLiteral("_leitor"), QStringLiteral("_dono"));
        {
            LoginSession first(db, FixtureDatabase::User, FixtureDatabase::Password);
            // The secret is the right one; the step fails only because no transaction holds the
            // challenge between the statement that asks for it and the one that answers.
            QVERIFY(!first.prove(secret));
            QCOMPARE(first.count(QStringLiteral("zovek_ven.pedido")), 0);
            first.value(QStringLiteral("BEGIN"));
            QVERIFY2(first.prove(secret), qPrintable(first.error));
            // One order, not two: the proof opens the table, but the user's permission still
            // limits it to company 1.
            QCOMPARE(first.count(QStringLiteral("zovek_ven.pedido")), 1);
            QCOMPARE(first.value(QStringLiteral("SELECT zovek.provado()")), QStringLiteral("t"));
            first.value(QStringLiteral("COMMIT"));
            // The secret was proven on this very connection a moment ago, so the 0 shows that
            // COMMIT ended the proof, not that it never worked.
            QCOMPARE(first.count(QStringLiteral("zovek_ven.pedido")), 0);
            QCOMPARE(first.value(QStringLiteral("SELECT zovek.prova() IS NULL")), QStringLiteral("t"));
        }
        LoginSession next(db, FixtureDatabase::User, FixtureDatabase::Password);
        QCOMPARE(next.count(QStringLiteral("zovek_ven.pedido")), 0);
        QCOMPARE(next.value(QStringLiteral("SELECT zovek.provado()")), QStringLiteral("f"));
        // The proof must not be built on role membership, which would outlast the transaction and
        // be visible to every backend of the login. Both the membership test and SET ROLE are
        // tried, the second with the server's own refusal as the evidence.
        QCOMPARE(next.value(QStringLiteral("SELECT pg_has_role(session_user, '%1', 'MEMBER')").arg(owner)), QStringLiteral("f"));
        QVERIFY(next.value(QStringLiteral("SET ROLE %1").arg(owner)).isNull());
        QVERIFY2(next.error.contains(QStringLiteral("permission denied")), qPrintable(next.error));
    }

    // A login sets the step's settings itself: a value it made up, or one
    // copied from a proven transaction into another transaction or backend,
    // proves nothing and reads nothing.
    void aForgedOrCopiedValueProvesNothing_data()
    {
        QTest::addColumn<QString>("forgery");
        QTest::newRow("made-up proof") << QStringLiteral("made-up proof");
        QTest::newRow("proof copied into a later transaction") << QStringLiteral("later transaction");
        QTest::newRow("proof copied into another backend") << QStringLiteral("other backend");
        QTest::newRow("challenge copied into a later transaction") << QStringLiteral("old challenge");
        QTest::newRow("challenge of the login's choosing") << QStringLiteral("chosen challenge");
        QTest::newRow("second answer to one challenge") << QStringLiteral("second answer");
    }
    void aForgedOrCopiedValueProvesNothing()
    {
        QFETCH(QString, forgery);
        FixtureDatabase db(FixtureDatabase::Backend::Server);
        withTwoOrders(db);
        const QString secret = secretOf(db);
        LoginSession login(db, FixtureDatabase::User, FixtureDatabase::Password);
        LoginSession other(db, FixtureDatabase::User, FixtureDatabase::Password);
        QString proof;
        QString challenge;
        // The four rows that copy something first need a real proof to copy from; the two made-up
        // ones start from a session that has proven nothing.
        if (forgery != QLatin1String("made-up proof") && forgery != QLatin1String("chosen challenge")) {
            login.value(QStringLiteral("BEGIN"));
            challenge = login.value(QStringLiteral("SELECT zovek.desafio()"));
            // The setting holds more than the function returned: its first 64 digits are the
            // challenge and further digits follow. It is read before the answer is sent, because
            // answering uses the challenge up.
            const QString kept = login.value(QStringLiteral("SELECT current_setting('zovek.desafio')"));
            QCOMPARE(login.value(QStringLiteral("SELECT zovek.provar(decode('%1', 'hex'))").arg(answerTo(secret, challenge))),
                     QStringLiteral("t"));
            // Shows that the proof was real before it is copied, so that a later 0 cannot come
            // from a step that never succeeded.
            QCOMPARE(login.count(QStringLiteral("zovek_ven.pedido")), 1);
            proof = login.value(QStringLiteral("SELECT current_setting('zovek.prova')"));
            if (forgery == QLatin1String("second answer")) {
                // The challenge went with the first answer.
                QCOMPARE(login.value(QStringLiteral("SELECT zovek.provar(decode('%1', 'hex'))").arg(answerTo(secret, challenge))),
                         QStringLiteral("f"));
                // The second answer does more than fail: it also takes away the proof that the
                // first one gave, so the count falls from 1 to 0 within the same transaction.
                QCOMPARE(login.count(QStringLiteral("zovek_ven.pedido")), 0);
                return;
            }
            login.value(QStringLiteral("COMMIT"));
            // From here on the challenge is the setting's full value, ready to be put back as it
            // was in a later transaction.
            challenge = kept;
        }
        // Only the row for another backend uses the second connection; the others go on with the
        // one that made the proof and has committed it.
        LoginSession &attacker = forgery == QLatin1String("other backend") ? other : login;
        // set_config with true as its last argument lasts until the transaction ends. Without this
        // BEGIN the forged value would be gone before the next statement, and the checks would
        // pass without testing anything.
        attacker.value(QStringLiteral("BEGIN"));
        if (forgery == QLatin1String("made-up proof")) {
            attacker.value(QStringLiteral("SELECT set_config('zovek.prova', repeat('ab', 32), true)"));
        } else if (forgery == QLatin1String("chosen challenge")) {
            // Thirty-two pairs of digits make a challenge of 64, and 64 more fill the rest of the
            // setting. The answer is computed with the real secret, so the "f" can only come from
            // the challenge not being one the server gave out.
            const QString value = QStringLiteral("00").repeated(32);
            attacker.value(QStringLiteral("SELECT set_config('zovek.desafio', '%1', true)").arg(value + QStringLiteral("11").repeated(32)));
            QCOMPARE(attacker.value(QStringLiteral("SELECT zovek.provar(decode('%1', 'hex'))").arg(answerTo(secret, value))),
                     QStringLiteral("f"));
        } else if (forgery == QLatin1String("old challenge")) {
            attacker.value(QStringLiteral("SELECT set_config('zovek.desafio', '%1', true)").arg(challenge));
            // Only the first 64 digits are answered, as in the first transaction. The answer is
            // the one that was accepted there, and it must fail now.
            QCOMPARE(attacker.value(QStringLiteral("SELECT zovek.provar(decode('%1', 'hex'))")
                                        .arg(answerTo(secret, challenge.left(64)))),
                     QStringLiteral("f"));
        } else {
            // Makes sure that a proof of 32 bytes in hex was really copied; an empty text here
            // would be refused for the wrong reason.
            QCOMPARE(proof.size(), 64);
            attacker.value(QStringLiteral("SELECT set_config('zovek.prova', '%1', true)").arg(proof));
        }
        // Not even the order of the user's own company may show, so 0 is expected where a valid
        // proof would give 1.
        QCOMPARE(attacker.count(QStringLiteral("zovek_ven.pedido")), 0);
        QCOMPARE(attacker.value(QStringLiteral("SELECT zovek.prova() IS NULL")), QStringLiteral("t"));
    }

    // Sessions that row-level security would not hold are refused by the
    // step: a superuser, a member of a role that ignores it, a login that
    // makes roles (and could grant itself the owner role).
    void theStepRefusesSessionsAboveRowSecurity_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("memberOf");
        // Each row gives the login one way past row-level security: its own attribute in the first
        // two, a group in the third. BYPASSRLS is not inherited through membership, but a member
        // can take it on with SET ROLE.
        QTest::newRow("superuser") << QStringLiteral("SUPERUSER") << QString();
        QTest::newRow("CREATEROLE") << QStringLiteral("CREATEROLE") << QString();
        QTest::newRow("member of a BYPASSRLS role") << QString() << QStringLiteral("r209_teste_ignora");
    }
    void theStepRefusesSessionsAboveRowSecurity()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, memberOf);
        FixtureDatabase db(FixtureDatabase::Backend::Server);
        const QString role = QStringLiteral("r209_teste_acima");
        // The login belongs to the reader role like an ordinary user, so a refusal cannot be
        // explained by missing access to the step's routines.
        QStringList groups{db.readerRole()};
        if (!memberOf.isEmpty()) {
            // This lock is released before makeLogin takes it again for the login itself. The
            // group has to exist by then, because makeLogin grants it.
            FixtureDatabase::withServerLock([&] {
                FixtureDatabase::execOnServer(QStringLiteral("DROP ROLE IF EXISTS %1").arg(memberOf));
                FixtureDatabase::execOnServer(QStringLiteral("CREATE ROLE %1 NOLOGIN BYPASSRLS").arg(memberOf));
            });
            groups.append(memberOf);
        }
        makeLogin(role, QStringLiteral("senha-acima-1"), attributes, groups);
        QString error;
        {
            LoginSession login(db.location(), role, QStringLiteral("senha-acima-1"));
            // The step has to refuse as soon as the challenge is asked for, before there is
            // anything to answer. BEGIN travels in the same string, so the question is asked
            // inside a transaction as a client would.
            QVERIFY(login.value(QStringLiteral("BEGIN; SELECT zovek.desafio()")).isNull());
            // The message outlives the session so that the roles can be dropped before it is
            // checked; a failing QVERIFY2 returns at once and would skip the drops.
            error = login.error;
        }
        dropLogin(role);
        if (!memberOf.isEmpty())
            dropLogin(memberOf);
        // One message serves all three rows: it must name both CREATEROLE and superusers,
        // whichever of them the login is.
        QVERIFY2(error.contains(QStringLiteral("CREATEROLE")) && error.contains(QStringLiteral("superusuários")), qPrintable(error));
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
        // The second permission belongs to another user. It gives the permissions table a row of
        // company 2 to hide, and opens nothing for the test user.
        db.allowCompany(2, QStringLiteral("OUTRO"));
        // Every key equals its company number, so one condition, "= 1" or "= 2", fits every table
        // of the data rows.
        for (int company : {1, 2}) {
            const QVariantList values{company};
            db.exec(QStringLiteral("INSERT INTO zovek_fis.empresa(codigo_empresa) VALUES (?)"), values);
            db.exec(QStringLiteral("INSERT INTO zovek_ven.parametros(codigo_empresa) VALUES (?)"), values);
            db.exec(QStringLiteral("INSERT INTO zovek_ven.romaneio(sequencial_romaneio, codigo_empresa) VALUES (?, ?)"), {company, company});
            db.exec(QStringLiteral("INSERT INTO zovek_ven.pedido(sequencial_pedido, codigo_empresa) VALUES (?, ?)"), {company, company});
            // Items and invoices are inserted without a company; only the order they hang on tells
            // whose they are, so the order goes in before them.
            db.exec(QStringLiteral("INSERT INTO zovek_ven.item_pedido(sequencial_item_pedido, sequencial_pedido) VALUES (?, ?)"), {company, company});
            db.exec(QStringLiteral("INSERT INTO zovek_mat.nota_saida(sequencial_nota_saida, sequencial_pedido) VALUES (?, ?)"), {company, company});
        }
        LoginSession login(db, FixtureDatabase::User, FixtureDatabase::Password);
        login.value(QStringLiteral("BEGIN"));
        QVERIFY2(login.prove(secretOf(db)), qPrintable(login.error));
        QCOMPARE(login.count(table, key + QStringLiteral(" = 1")), 1);
        QCOMPARE(login.count(table, key + QStringLiteral(" = 2")), 0);
        // The count without a condition catches a visible row that has neither key, which the two
        // counts above would miss.
        QCOMPARE(login.count(table), 1);
    }

    // The built-in roles that read or write every table do not reach past
    // row-level security: a member of pg_read_all_data reads neither the
    // server key nor the verifier, nor ERP rows without the step; a member
    // of pg_write_all_data changes none of the install's tables.
    void builtInRolesStayBehindRowSecurity_data()
    {
        QTest::addColumn<QString>("builtIn");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("table"); // a write leaves it as it was; a read counts 0 rows
        const QString reader = QStringLiteral("pg_read_all_data");
        const QString writer = QStringLiteral("pg_write_all_data");
        // The tables read here hold the server key, the verifier, the users and the orders. The
        // table name fills both the statement and the `table` column, whose contents are compared
        // before and after.
        for (const char *table : {"zovek.chave", "zovek.papel", "zovek.usuario", "zovek_ven.pedido"})
            QTest::addRow("read %s", table) << reader << QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))
                                            << QString::fromLatin1(table);
        QTest::newRow("rewrite the verifier") << writer << QStringLiteral("UPDATE zovek.papel SET senha_hash = 'x'")
                                              << QStringLiteral("zovek.papel");
        QTest::newRow("add a verifier") << writer << QStringLiteral("INSERT INTO zovek.papel(nome, senha_hash) VALUES ('X', 'y')")
                                        << QStringLiteral("zovek.papel");
        QTest::newRow("delete the server key") << writer << QStringLiteral("DELETE FROM zovek.chave") << QStringLiteral("zovek.chave");
        QTest::newRow("add a server key") << writer << QStringLiteral("INSERT INTO zovek.chave(unica, valor) VALUES (2, '\\x00')")
                                          << QStringLiteral("zovek.chave");
        QTest::newRow("move the clock") << writer << QStringLiteral("UPDATE zovek.relogio SET deslocamento_segundos = 9")
                                        << QStringLiteral("zovek.relogio");
        QTest::newRow("grant a company") << writer
                                         << QStringLiteral("INSERT INTO zovek.permissao_empresa(usuario, codigo_empresa) VALUES ('TESTE', 2)")
                                         << QStringLiteral("zovek.permissao_empresa");
        QTest::newRow("add a user") << writer << QStringLiteral("INSERT INTO zovek.usuario(nome) VALUES ('INTRUSO')")
                                    << QStringLiteral("zovek.usuario");
        QTest::newRow("change the install") << writer << QStringLiteral("UPDATE zovek.instalacao SET id = 'x'")
                                            << QStringLiteral("zovek.instalacao");
        QTest::newRow("add an order") << writer
                                      << QStringLiteral("INSERT INTO zovek_ven.pedido(sequencial_pedido, codigo_empresa) VALUES (9, 1)")
                                      << QStringLiteral("zovek_ven.pedido");
    }
    // The login gets the reader role, as any user does, plus one built-in role, and it never takes
    // the role step. The outcome is judged by the superuser's view of the table before and after.
    void builtInRolesStayBehindRowSecurity()
    {
        QFETCH(QString, builtIn);
        QFETCH(QString, statement);
        QFETCH(QString, table);
        FixtureDatabase db(FixtureDatabase::Backend::Server);
        withTwoOrders(db);
        const QString role = QStringLiteral("r209_teste_todos");
        makeLogin(role, QStringLiteral("senha-todos-1"), QString(), {db.readerRole(), builtIn});
        // The digest is the row count followed by an MD5 over all rows as text, sorted so that
        // their physical order does not matter. A changed, added or removed row changes it, and
        // the superuser who reads it sees every row.
        const QString digest = QStringLiteral("SELECT count(*) || md5(coalesce(string_agg(t::text, ',' ORDER BY t::text), '')) FROM %1 t").arg(table);
        const QString before = superuserValue(databaseOf(db), digest).toString();
        QString found;
        {
            LoginSession login(db.location(), role, QStringLiteral("senha-todos-1"));
            // The answer matters only for reads. Under row-level security an UPDATE or DELETE that
            // sees no row succeeds on none of them, so a write is judged by the table's contents
            // and not by an error.
            found = login.value(statement);
        }
        dropLogin(role);
        if (statement.startsWith(QLatin1String("SELECT")))
            QCOMPARE(found, QStringLiteral("0"));
        QCOMPARE(superuserValue(databaseOf(db), digest).toString(), before);
        // A digest that begins with 0 belongs to an empty table, since a count has no leading
        // zero. Ruling that out shows that a read of "0" means hidden rows and that a write had
        // something to change.
        QVERIFY(!before.startsWith(QLatin1Char('0')));
    }

    // With every statement logged, neither the role secret nor what it is
    // derived into, nor a login's password or its verifier, reaches the
    // log: not at install, not at r209 db user add, not at a logon, not at
    // a failed role step.
    void noSecretReachesTheServerLog()
    {
        const QString folder = qEnvironmentVariable("R209_PG_DIR");
        if (folder.isEmpty())
            QSKIP("the server log is known only for the cluster of scripts/pgcluster.sh (R209_PG_DIR)");
        const QString database = QStringLiteral("r209_registro");
        FixtureDatabase::emptyServerDatabase(database);
        // A setting of the database applies to sessions that start afterwards, so it is made
        // before the tool runs, and from another database. From here on the statements of the
        // install itself are logged as well.
        superuserValue(QStringLiteral("postgres"), QStringLiteral("ALTER DATABASE %1 SET log_statement = 'all'").arg(database));
        const QString uri = FixtureDatabase::serverUriFor(database, true);
        const QString user = QStringLiteral("REGISTRO");
        const QString password = QStringLiteral("senha-registro-9");
        const QString added = QStringLiteral("REGISTRO2");
        const QString addedPassword = QStringLiteral("senha-registro2-7");
        QTemporaryDir scratch;
        ToolRun run;
        FixtureDatabase::withServerLock([&] {
            run = runTool({QStringLiteral("db"), QStringLiteral("create"), uri, QStringLiteral("--user"), user,
                           QStringLiteral("--password"), password});
            // A failure leaves only the lambda, but `run` keeps the failed exit code, so the check
            // after the lock ends the test.
            QVERIFY2(run.exitCode == 0, run.err.constData());
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // The tool takes the new login's password from the environment; it is not among the
            // arguments of this command.
            environment.insert(QStringLiteral("R209_PASSWORD"), addedPassword);
            run = runTool({QStringLiteral("db"), QStringLiteral("user"), QStringLiteral("add"), uri, added, QStringLiteral("--company"),
                           QStringLiteral("1"), QStringLiteral("--secret-file"), scratch.filePath(QStringLiteral("segredo.ini"))},
                          300000, environment);
        });
        QVERIFY2(run.exitCode == 0, run.err.constData());
        superuserValue(database, QStringLiteral("INSERT INTO zovek.permissao_empresa(usuario, codigo_empresa) VALUES ('%1', 1)").arg(user));
        // The tool has stored the role secret in settings that this process shares; the install's
        // id, read from the database, gives the key to find it.
        const QString id = superuserValue(database, QStringLiteral("SELECT id FROM zovek.instalacao")).toString();
        const QString key = LibrarySettings::roleSecretKey(id);
        const QString secret = LibrarySettings::value(key);
        QVERIFY(!secret.isEmpty());
        const QString stored = superuserValue(database, QStringLiteral("SELECT senha_hash FROM zovek.papel")).toString();
        // Confirms that the secret found is the one this database was installed with. Without it
        // the search below could look for a text the server never had and pass.
        QCOMPARE(stored, RoleProof::verifier(secret));

        const QStringList rows{QStringLiteral("rows"), QStringLiteral("--db"), FixtureDatabase::serverUriFor(database, false),
                               QStringLiteral("--user"), user, QStringLiteral("--password"), password,
                               QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--from"),
                               QStringLiteral("01/01/2024"), QStringLiteral("--to"), QStringLiteral("31/01/2024")};
        run = runTool(rows);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // One character more makes the secret wrong, and the tool reads it from the shared
        // settings. The right one is put back before any check can return, so that it is not lost
        // for what follows.
        LibrarySettings::setValue(key, secret + QStringLiteral("0"));
        run = runTool(rows);
        LibrarySettings::setValue(key, secret);
        QVERIFY(run.exitCode > 0);
        // The run must fail at the role step and not at the logon, or the log would hold no failed
        // proof to search.
        QVERIFY2(run.err.contains("ORA-01979"), run.err.constData());

        QFile log(folder + QStringLiteral("/server.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        // Logging was on for the logon and for the failed step.
        QVERIFY(text.count("zovek.provar(") >= 2);
        // The HMAC-SHA-256 of the text "Client Key" under the secret is a value derived from it;
        // it must stay out of the log as much as the secret itself.
        const QByteArray clientKey = QMessageAuthenticationCode::hash("Client Key", secret.toUtf8(), QCryptographicHash::Sha256);
        // section('$', 1) drops the scheme name before the first $ and keeps the rest of the
        // verifier. The last entry is the prefix of a SCRAM verifier, which catches one made for
        // any login without knowing its salt.
        for (const QByteArray &hidden : {secret.toUtf8(), stored.section(QLatin1Char('$'), 1).toUtf8(), clientKey.toHex(),
                                         password.toUtf8(), addedPassword.toUtf8(), QByteArray("SCRAM-SHA-256$")})
            QVERIFY2(!text.contains(hidden), hidden.constData());
    }

    // An empty password never logs on, whatever libpq could find instead
    // (PGPASSWORD, a password file), on either backend, with one message.
    void anEmptyPasswordIsRefused_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("variable");
        // Two backends and two sources of a password make four rows. The embedded ones have to
        // give the same answer although libpq takes no part there.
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
            // The stars match any host, port, database and user, and the password is the right
            // one, so a fallback to this file would log on and the test would see it.
            QVERIFY(file.write("*:*:*:*:" + FixtureDatabase::Password.toUtf8() + "\n") > 0);
            file.close();
            // libpq ignores a password file that the group or others can read. With wider
            // permissions the logon would fail for that reason, and the refusal of the empty
            // password would go untested.
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            environment.insert(variable, file.fileName());
        } else {
            environment.insert(variable, FixtureDatabase::Password);
        }
        // The empty password is given as an argument of its own, so the tool sees an option with
        // an empty value and not a missing one.
        const ToolRun run = runTool({QStringLiteral("rows"), QStringLiteral("--db"), db.location(), QStringLiteral("--user"),
                                     FixtureDatabase::User, QStringLiteral("--password"), QString(), QStringLiteral("--company"),
                                     QStringLiteral("1"), QStringLiteral("--from"), QStringLiteral("01/01/2024"),
                                     QStringLiteral("--to"), QStringLiteral("31/01/2024")},
                                    300000, environment);
        QCOMPARE(run.exitCode, 1);
        // The whole error output is compared: one line, the same for both backends, with nothing
        // from libpq added to it.
        QCOMPARE(run.errText(), QStringLiteral("r209: Usuário ou senha inválidos; logon negado.\n"));
    }

    // A server that lets a login in without asking for its password
    // checked nothing the user typed: the session is refused.
    void aLogonThePasswordDidNotOpenIsRefused()
    {
        // The connection is the cluster's superuser, whom the server lets in without asking. The
        // password "qualquer" is therefore never checked, and LoginSession has to notice that by
        // itself.
        const QString uri = FixtureDatabase::serverUriFor(QStringLiteral("postgres"), true);
        const QString error = errorOf([&] { LoginSession trusted(uri, QUrl(uri).userName(), QStringLiteral("qualquer")); });
        QVERIFY2(error.contains(QStringLiteral("sem conferir a senha")), qPrintable(error));
    }

    // r209 db user add: the login, its permissions and the role secret's
    // line for the user's settings in a file only its owner reads; the new
    // user reports on the companies given and on no other.
    void aUserAddedByTheTool()
    {
        FixtureDatabase db(FixtureDatabase::Backend::Server);
        withTwoOrders(db);
        // Adding a user needs the superuser's URI; the new user later logs on through
        // db.location().
        const QString uri = FixtureDatabase::serverUriFor(databaseOf(db), true);
        QTemporaryDir scratch;
        const QString secretFile = scratch.filePath(QStringLiteral("novo.ini"));
        const QString password = QStringLiteral("senha-nova-3");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("R209_PASSWORD"), password);
        ToolRun run;
        FixtureDatabase::withServerLock([&] {
            // Companies 2 and 3 leave out company 1, whose order is in the database too, so the
            // report at the end can show a row that must stay hidden.
            run = runTool({QStringLiteral("db"), QStringLiteral("user"), QStringLiteral("add"), uri, QStringLiteral("novo_usuario"),
                           QStringLiteral("--company"), QStringLiteral("2,3"), QStringLiteral("--secret-file"), secretFile},
                          300000, environment);
        });
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // The error output must be empty even on success, because that is where the tool warns
        // about logins it finds too powerful; here there must be none.
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        const QString secret = secretOf(db);
        QVERIFY(!run.out.contains(secret.toUtf8()));
        // Only the bits for the group and for others are masked out and compared with no
        // permission at all; the owner's own bits are left open.
        QCOMPARE(QFileInfo(secretFile).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                                        | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        // The last part of the settings key is the install's id. The file for the user must hold
        // the secret under role-secrets/ and that id, the place the user's own settings need it
        // in.
        const QString id = db.roleSecretKey().section(QLatin1Char('/'), -1);
        QCOMPARE(QSettings(secretFile, QSettings::IniFormat).value(QStringLiteral("role-secrets/") + id).toString(), secret);
        QCOMPARE(superuserValue(databaseOf(db), QStringLiteral("SELECT string_agg(codigo_empresa::text, ',' ORDER BY 1) FROM "
                                                               "zovek.permissao_empresa WHERE usuario = 'NOVO_USUARIO'"))
                     .toString(),
                 QStringLiteral("2,3"));

        // The new user goes through the library as a real client would. The role secret is in this
        // process's settings already, so only the name and the password are set.
        TGlobal_Library library;
        DatabaseConnection &c = library.DBXConnection();
        c.setParam(ConnectionParams::Database, db.location());
        c.setParam(ConnectionParams::UserName, QStringLiteral("NOVO_USUARIO"));
        c.setParam(ConnectionParams::Password, password);
        const MemoryDataSet orders =
            SessionTransaction::read(c, QStringLiteral("SELECT string_agg(sequencial_pedido::text, ',') AS p FROM zovek_ven.pedido"));
        // Order 2 belongs to company 2. Company 3 has no orders, and order 1 of company 1 must not
        // appear, so the joined list is just "2".
        QCOMPARE(orders.value(0, 0).toString(), QStringLiteral("2"));
        dropLogin(QStringLiteral("novo_usuario"));
    }

    // A login that may make roles could grant itself the owner role: the
    // administrator is told, by r209 db user add and r209 db upgrade.
    void anUnboundedLoginIsReported()
    {
        FixtureDatabase db(FixtureDatabase::Backend::Server);
        const QString uri = FixtureDatabase::serverUriFor(databaseOf(db), true);
        // Made before the lock is taken below, since makeLogin takes it on its own. Membership in
        // the reader role ties the login to this install.
        makeLogin(QStringLiteral("r209_teste_cria"), QStringLiteral("senha-cria-1"), QStringLiteral("CREATEROLE"), {db.readerRole()});
        QTemporaryDir scratch;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("R209_PASSWORD"), QStringLiteral("senha-qualquer-5"));
        ToolRun upgrade;
        ToolRun added;
        FixtureDatabase::withServerLock([&] {
            // The database is current already, so this upgrade has nothing to change, yet it must
            // still look at the logins and report.
            upgrade = runTool({QStringLiteral("db"), QStringLiteral("upgrade"), uri});
            added = runTool({QStringLiteral("db"), QStringLiteral("user"), QStringLiteral("add"), uri, QStringLiteral("r209_teste_outro"),
                             QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--secret-file"),
                             scratch.filePath(QStringLiteral("s.ini"))},
                            300000, environment);
        });
        // Both logins go before the checks: a failing check returns at once and would leave a
        // login with CREATEROLE in the cluster.
        dropLogin(QStringLiteral("r209_teste_cria"));
        dropLogin(QStringLiteral("r209_teste_outro"));
        for (const ToolRun &run : {upgrade, added}) {
            // The report is a warning and not a failure: the exit code stays 0 and the text, which
            // names the login, goes to the error output.
            QVERIFY2(run.exitCode == 0, run.err.constData());
            QVERIFY2(run.err.contains("aviso: o login r209_teste_cria") && run.err.contains("CREATEROLE"), run.err.constData());
        }
    }

    // The oldest form (group roles, zovek.set_role) and the one before this
    // (temporary tables for the challenge and the proof) are brought to
    // this one: the earlier login reads its company only, with the new
    // secret or the one it had; the earlier step opens nothing any more.
    void upgradeBringsAnEarlierInstallUpToDate_data()
    {
        QTest::addColumn<bool>("groupRoles");
        QTest::newRow("group roles") << true;
        QTest::newRow("temporary tables") << false;
    }
    void upgradeBringsAnEarlierInstallUpToDate()
    {
        QFETCH(bool, groupRoles);
        // Each earlier form has a database of its own, so the two rows do not replace each other's
        // install.
        const QString database = groupRoles ? QStringLiteral("r209_anterior") : QStringLiteral("r209_temporarias");
        const QString uri = groupRoles ? groupRolesInstall(database) : temporaryProofInstall(database);
        ToolRun run;
        FixtureDatabase::withServerLock([&] { run = runTool({QStringLiteral("db"), QStringLiteral("upgrade"), uri}); });
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY2(run.out.contains("Banco atualizado"), run.out.constData());
        // Only the form with temporary tables has to keep its secret, so the message is asked for
        // in that row alone.
        QVERIFY2(groupRoles || run.out.contains("o segredo do papel é o mesmo"), run.out.constData());

        const QString location = FixtureDatabase::serverUriFor(database, false);
        // One order, of company 1: the earlier login gets through the new step, and the order of
        // company 2 stays hidden.
        QCOMPARE(ordersReadByTheLibrary(location), qMakePair(1, 1));
        {
            TGlobal_Library library;
            DatabaseConnection &c = library.DBXConnection();
            c.setParam(ConnectionParams::Database, location);
            c.setParam(ConnectionParams::UserName, EarlierUser);
            c.setParam(ConnectionParams::Password, EarlierPassword);
            // The library must still report the user by the ERP's name, although the server knows
            // the login by the role name made from it.
            QCOMPARE(GetUsuarioBanco(c), EarlierUser);
        }
        LoginSession plain(location, EarlierUser, EarlierPassword);
        // The same login without the step sees nothing, so the order read above was opened by the
        // proof and not by a grant left over from the earlier install.
        QCOMPARE(plain.count(QStringLiteral("zovek_ven.pedido")), 0);
        if (groupRoles) {
            QVERIFY(plain.value(QStringLiteral("SELECT zovek.set_role('ANTIGO123')")).isNull());
            // The earlier form gave the tables to a group role. The upgrade has to take that right
            // back, or its members could read the orders without the new step.
            QCOMPARE(superuserValue(database, QStringLiteral("SELECT has_table_privilege('zovek_user', 'zovek_ven.pedido', 'SELECT')")).toBool(),
                     false);
        } else {
            // The earlier proof, a temporary table, counts for nothing.
            QVERIFY(plain.value(QStringLiteral("SELECT zovek.temporaria_do_dono('zovek_provado')")).isNull());
            // Creating the table must succeed, which is why a non-null value is required. Only
            // then does the count below show that a table of this name, made by the login itself,
            // opens nothing.
            QVERIFY(!plain.value(QStringLiteral("CREATE TEMPORARY TABLE zovek_provado()")).isNull());
            QCOMPARE(plain.count(QStringLiteral("zovek_ven.pedido")), 0);
        }

        // A second upgrade has to find the database current and say so, which shows that the first
        // one left a form the tool recognises.
        FixtureDatabase::withServerLock([&] { run = runTool({QStringLiteral("db"), QStringLiteral("upgrade"), uri}); });
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY2(run.out.contains("já está atualizado"), run.out.constData());
        // db create must refuse a database that already holds the ERP, so that it cannot install
        // over one just upgraded.
        FixtureDatabase::withServerLock([&] {
            run = runTool({QStringLiteral("db"), QStringLiteral("create"), uri, QStringLiteral("--user"), QStringLiteral("NOVO"),
                           QStringLiteral("--password"), QStringLiteral("senha-nova-1")});
        });
        QVERIFY(run.exitCode > 0);
        QVERIFY2(run.err.contains("já contém"), run.err.constData());
    }

    // A client of this version on a database of an earlier form says to
    // upgrade it, in Portuguese, before reading anything.
    void anEarlierInstallAsksForTheUpgrade()
    {
        const QString database = QStringLiteral("r209_pede_atualizacao");
        // The install's secret is in the settings and the login is valid, so the form of the
        // database is the one thing left to complain about.
        temporaryProofInstall(database);
        const QString error = errorOf([&] { ordersReadByTheLibrary(FixtureDatabase::serverUriFor(database, false)); });
        QVERIFY2(error.contains(QStringLiteral("r209 db upgrade")), qPrintable(error));
    }

    void upgradeRefusesWhatItDoesNotRecognise_data()
    {
        // Empty means that nothing is run, and SCHEMA is a mark that the test replaces with the
        // text of schema.sql; other values are run as they stand.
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
        // The database starts empty in every row, so the relations counted below are PostgreSQL's
        // own and those the row's set-up made.
        const QString uri = FixtureDatabase::emptyServerDatabase(database);
        if (setUp == QLatin1String("SCHEMA"))
            setUp = resourceText(QStringLiteral(":/erpdb/sql/postgresql/schema.sql"));
        if (!setUp.isEmpty())
            superuserValue(database, setUp);
        // pg_class has a row for every table, index, sequence and view. The same count before and
        // after shows that a refused upgrade has neither created nor dropped any of them.
        const QVariant before = superuserValue(database, QStringLiteral("SELECT count(*) FROM pg_class"));
        ToolRun run;
        FixtureDatabase::withServerLock([&] { run = runTool({QStringLiteral("db"), QStringLiteral("upgrade"), uri}); });
        QVERIFY(run.exitCode > 0);
        QVERIFY2(run.errText().contains(message), run.err.constData());
        QCOMPARE(superuserValue(database, QStringLiteral("SELECT count(*) FROM pg_class")), before);
    }

    void upgradeOfAnEmbeddedFolder()
    {
        // The fixture makes its folder in the current form, so the upgrade has only to say that it
        // is up to date. An empty folder holds no database and must fail with a message.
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

// Creates a QCoreApplication without a GUI: the SQL drivers and the tool's processes need an
// application object, but no display.
QTEST_GUILESS_MAIN(TestServerAccess)
#include "tst_serveraccess.moc"
