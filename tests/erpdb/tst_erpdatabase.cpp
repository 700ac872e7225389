// The ERP database as the library meets it, on the embedded folder and on
// the server alike: the logon, the role step that opens the data, the server
// routines called from SQL, sessions that cannot write, and a creation that
// refuses a database already there.

#include "ErrorMessage.h"
#include "FixtureDatabase.h"
#include "erpdb/DocumentMasks.h"
#include "LoginSession.h"
#include "session/SessionTransaction.h"
#include "session/TGlobal_Library.h"

#include <QScopeGuard>
#include <QTest>

using namespace r209;

namespace {

// The value of `expression` on a session set up as the library sets it up
// (logon, role step, language settings), with `values` bound to :a, :b, :c.
QVariant valueOf(const FixtureDatabase &db, const QString &expression, const QVariantList &values = {})
{
    // The connection read below is reached through this object, so it has to live until the rows
    // are in memory.
    TGlobal_Library library;
    db.logOn(library, QStringLiteral("1"));
    // Values are bound by position, {42.0, "0000"} as :a and :b. There are three names, so a
    // caller may pass at most three values; a fourth would index past the end of the list.
    const QStringList names{QStringLiteral(":a"), QStringLiteral(":b"), QStringLiteral(":c")};
    QList<StatementBinding> bindings;
    for (qsizetype i = 0; i < values.size(); ++i)
        bindings.append({names[i], values[i]});
    // The expression goes into the statement as SQL text, and the alias v lets the result be
    // fetched by one name whatever the expression is.
    const MemoryDataSet rows =
        SessionTransaction::read(library.DBXConnection(), QStringLiteral("SELECT %1 AS v").arg(expression), bindings);
    // Checked before the first row is touched; as an Error it reaches callers through errorOf like
    // a failure of the database.
    if (rows.rowCount() == 0)
        throw Error(QStringLiteral("no row"));
    return rows.value(0, QStringLiteral("v"));
}

} // namespace

// Test functions that need a database build their own FixtureDatabase, so rows written by one case
// are not there for the next. The backend is settled in init(), before the body runs, which is why
// the fixtures here are constructed without naming one.
class ErpDatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    // Every case runs on the embedded database and on the server.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    // Qt Test calls init() before every data row, so the backend follows the global row each time.
    void init() { FixtureDatabase::takeBackendOfGlobalRow(); }

    void logon_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right pair") << FixtureDatabase::User << FixtureDatabase::Password << true;
        // The case of the user name does not matter, while that of the password does, as the row
        // after next shows.
        QTest::newRow("user in lower case") << FixtureDatabase::User.toLower() << FixtureDatabase::Password << true;
        QTest::newRow("wrong password") << FixtureDatabase::User << QStringLiteral("errada") << false;
        QTest::newRow("password in other case") << FixtureDatabase::User << FixtureDatabase::Password.toUpper() << false;
        QTest::newRow("unknown user") << QStringLiteral("NINGUEM") << FixtureDatabase::Password << false;
        // Has to be refused although PGUSER names a user who could log on; see logon().
        QTest::newRow("empty user") << QString() << QString() << false;
    }
    void logon()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        FixtureDatabase db;
        // libpq would log on as PGUSER where no user is named; here that is
        // the test server's trusted superuser, as pg_virtualenv sets it.
        const QByteArray pgUser = qgetenv("PGUSER");
        // Set for every row. If an empty user reached libpq as no user at all, the logon would
        // succeed as postgres and the "empty user" row would fail.
        qputenv("PGUSER", "postgres");
        // A failing QCOMPARE returns from the function early, and the guard restores the variable
        // then too. A null value means it was not set before, which differs from set but empty.
        // Being declared after db, the guard runs before db is destroyed.
        const auto restore = qScopeGuard([&] {
            if (pgUser.isNull())
                qunsetenv("PGUSER");
            else
                qputenv("PGUSER", pgUser);
        });
        // The logon happens in the constructor; errorOf gives the message of what it throws, or an
        // empty text when it succeeds.
        const QString error = errorOf([&] { LoginSession login(db, user, password); });
        QCOMPARE(error.isEmpty(), accepted);
        // Unknown user, wrong password and empty user give the same words, so the message does not
        // tell which part was wrong.
        if (!accepted)
            QCOMPARE(error, QStringLiteral("Usuário ou senha inválidos; logon negado."));

        // The library's own connection: the same message, and it stays closed.
        TGlobal_Library library;
        // logOn() fills in the fixture's settings first, then the row's user and password replace
        // its own before open(). In the other order the row's pair would be overwritten.
        db.logOn(library);
        library.DBXConnection().setParam(ConnectionParams::UserName, user);
        library.DBXConnection().setParam(ConnectionParams::Password, password);
        // For an accepted pair error is empty, so the comparison also demands that open() raises
        // nothing.
        QCOMPARE(errorOf([&] { library.DBXConnection().open(); }), error);
        QCOMPARE(library.DBXConnection().isOpen(), accepted);
    }

    // A plain logon must not be enough to see the orders: the count is tried after the logon,
    // again after a failed attempt at the role step, and last through valueOf(), which takes the
    // step properly.
    void dataNeedsTheRole()
    {
        FixtureDatabase db;
        db.allowCompany(1);
        // One order of a permitted company has to exist, or a count of 0 would say nothing about
        // access.
        db.exec(QStringLiteral("INSERT INTO zovek_ven.pedido(sequencial_pedido, codigo_empresa) VALUES (1, 1)"));
        LoginSession session(db, FixtureDatabase::User, FixtureDatabase::Password);
        // The embedded database refuses the table; on the server the login
        // may read it, but row-level security shows no row before the step.
        const auto readsNothing = [&](const QString &statement) {
            // A refused statement comes back as a null text. A count of 0 is accepted on the
            // server alone; on the embedded database it would mean that the table could be read.
            const QString n = session.value(statement);
            return n.isNull() || (db.isServer() && n == QLatin1String("0"));
        };
        QVERIFY(readsNothing(QStringLiteral("SELECT count(*) FROM zovek_ven.pedido")));
        if (db.isServer()) {
            // A wrong answer to a challenge proves nothing.
            QCOMPARE(session.value(QStringLiteral("BEGIN; SELECT zovek.desafio()")).size(), 64);
            // The made-up answer is 32 bytes of 0xab. The routine returns false, shown as "f", and
            // raises no error.
            QCOMPARE(session.value(QStringLiteral("SELECT zovek.provar(decode(repeat('ab', 32), 'hex'))")), QStringLiteral("f"));
        } else {
            // A wrong password for the role is an error here, unlike the server's "f". The message
            // is looked at before the next statement runs on the session.
            QVERIFY(session.value(QStringLiteral("SELECT %1('NAOEASENHA')").arg(db.routine(QStringLiteral("set_role")))).isNull());
            QVERIFY2(session.error.contains(QStringLiteral("ZOVEK_USER")), qPrintable(session.error));
        }
        // The failed attempt must have opened nothing. Upper case names the same table, since
        // unquoted names ignore case on both backends.
        QVERIFY(readsNothing(QStringLiteral("SELECT count(*) FROM ZOVEK_VEN.PEDIDO")));
        // After the library's role step the row is there.
        QCOMPARE(valueOf(db, QStringLiteral("(SELECT count(*) FROM zovek_ven.pedido)")).toInt(), 1);
    }

    void sessionIsReadOnly_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("users") << QStringLiteral("DELETE FROM zovek.usuario");
        QTest::newRow("orders") << QStringLiteral("DELETE FROM zovek_ven.pedido");
        QTest::newRow("clock") << QStringLiteral("UPDATE zovek.relogio SET deslocamento_segundos = 1");
        QTest::newRow("permissions") << QStringLiteral("INSERT INTO zovek.permissao_empresa(usuario, codigo_empresa) VALUES ('TESTE', 9)");
    }
    void sessionIsReadOnly()
    {
        QFETCH(QString, statement);
        FixtureDatabase db;
        {
            // The inner block ends the plain session before the library opens its own connection.
            LoginSession session(db, FixtureDatabase::User, FixtureDatabase::Password);
            QVERIFY(session.value(statement).isNull());
        }
        // Nor after the role step: the session reads, it never writes.
        TGlobal_Library library;
        db.logOn(library, QStringLiteral("1"));
        // read() passes on any statement, so the write gets as far as the database and its refusal
        // comes back as an Error.
        QVERIFY_THROWS_EXCEPTION(Error, SessionTransaction::read(library.DBXConnection(), statement));
    }

    // A row with an errorPart expects a failure whose message contains it, and its expected value
    // is not looked at. With errorPart empty, a null expected value stands for an SQL null.
    void routinesInSql_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("errorPart");
        const auto list = [](std::initializer_list<QVariant> values) { return QVariantList(values); };
        QTest::newRow("to_number integer") << QStringLiteral("to_number") << list({QStringLiteral("0042")}) << QVariant(42LL) << QString();
        QTest::newRow("to_number decimal") << QStringLiteral("to_number") << list({QStringLiteral(" 12.5 ")}) << QVariant(12.5) << QString();
        // The null carries the type QString, so the routine is given a null text and not a value
        // without a type.
        QTest::newRow("to_number null") << QStringLiteral("to_number") << list({QVariant(QMetaType::fromType<QString>())}) << QVariant() << QString();
        QTest::newRow("to_number bad") << QStringLiteral("to_number") << list({QStringLiteral("12A")}) << QVariant() << QStringLiteral("'12A'");
        // The mask has four digits but the result five characters: the first is kept for the sign
        // and is a space for a positive number.
        QTest::newRow("to_char sign position") << QStringLiteral("to_char") << list({42.0, QStringLiteral("0000")}) << QVariant(QStringLiteral(" 0042")) << QString();
        // The sign stands right before the first digit, not in the first column: two spaces, the
        // minus and 42 fill the same five places.
        QTest::newRow("to_char negative") << QStringLiteral("to_char") << list({-42.0, QStringLiteral("9999")}) << QVariant(QStringLiteral("  -42")) << QString();
        // 100 needs three digits and the mask has two. The result is # across the full width, two
        // digits and the sign place, rather than a cut number.
        QTest::newRow("to_char does not fit") << QStringLiteral("to_char") << list({100.0, QStringLiteral("09")}) << QVariant(QStringLiteral("###")) << QString();
        QTest::newRow("user") << QStringLiteral("usuario") << QVariantList() << QVariant(FixtureDatabase::User.toUpper()) << QString();
        QTest::newRow("permission granted") << QStringLiteral("permissao_empresa") << list({1}) << QVariant(1LL) << QString();
        QTest::newRow("permission of another user") << QStringLiteral("permissao_empresa") << list({2}) << QVariant(0LL) << QString();
        QTest::newRow("permission missing") << QStringLiteral("permissao_empresa") << list({3}) << QVariant(0LL) << QString();
    }
    void routinesInSql()
    {
        QFETCH(QString, routine);
        QFETCH(QVariantList, arguments);
        QFETCH(QVariant, expected);
        QFETCH(QString, errorPart);
        FixtureDatabase db;
        db.allowCompany(1);
        // Company 2 is granted to OUTRO only, so a routine that ignored the user would answer 1
        // for it. Company 3 is granted to nobody.
        db.allowCompany(2, QStringLiteral("OUTRO"));
        // As many placeholders as arguments: two give "(:a, :b)" and none gives "()", which keeps
        // the names in step with the bindings made in valueOf().
        const QStringList placeholders = QStringList{QStringLiteral(":a"), QStringLiteral(":b"), QStringLiteral(":c")}.mid(0, arguments.size());
        const QString expression = db.routine(routine) + QLatin1Char('(') + placeholders.join(QStringLiteral(", ")) + QLatin1Char(')');
        QVariant value;
        const QString error = errorOf([&] { value = valueOf(db, expression, arguments); });
        // Comes before the check for an empty error, because these rows must fail and leave value
        // unset.
        if (!errorPart.isEmpty()) {
            QVERIFY2(error.contains(errorPart), qPrintable(error));
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Nulls are compared as such first: a null from the database may carry a type, and would
        // then not equal the untyped QVariant() of the row.
        QCOMPARE(value.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(value, expected);
    }

    void formatCnpj_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // 14 digits are grouped 2.3.3/4-2, and the 11 of the next row 3.3.3-2. Any other length
        // comes back unchanged, which is why a text that already has its 18 characters is not
        // masked twice.
        QTest::newRow("cnpj") << QStringLiteral("11222333000181") << QStringLiteral("11.222.333/0001-81");
        QTest::newRow("cpf") << QStringLiteral("12345678909") << QStringLiteral("123.456.789-09");
        QTest::newRow("other length") << QStringLiteral("123456") << QStringLiteral("123456");
        QTest::newRow("already formatted") << QStringLiteral("11.222.333/0001-81") << QStringLiteral("11.222.333/0001-81");
        QTest::newRow("empty") << QString() << QString();
    }
    void formatCnpj()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // The C++ function and the SQL routine are held to the same expected text, so a change to
        // one mask needs the same change in the other.
        QCOMPARE(DocumentMasks::formatCnpj(value), expected);
        FixtureDatabase db;
        const QVariant fromSql = valueOf(db, db.routine(QStringLiteral("formata_cnpj")) + QStringLiteral("(:a)"), {value});
        QCOMPARE(fromSql.toString(), expected);
        // A null turns into an empty text in the line above, so only this check tells a null
        // result from an empty one: null in, null out.
        QCOMPARE(fromSql.isNull(), value.isNull());
    }

    void formatRegistration_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("personType");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("expected");
        QTest::newRow("SP") << QStringLiteral("110042490114") << QStringLiteral("J") << QStringLiteral("SP") << QStringLiteral("110.042.490.114");
        // The 13 digits are split 3, 6, 2 and 2: 062.307904.00-81. The mask depends on the state
        // as well as on the length; SP above takes 12 digits in four groups of three.
        QTest::newRow("MG") << QStringLiteral("0623079040081") << QStringLiteral("J") << QStringLiteral("MG") << QStringLiteral("062.307904.00-81");
        QTest::newRow("wrong length for state") << QStringLiteral("1234") << QStringLiteral("J") << QStringLiteral("SP") << QStringLiteral("1234");
        QTest::newRow("state without mask") << QStringLiteral("123456789") << QStringLiteral("J") << QStringLiteral("XX") << QStringLiteral("123456789");
        // Type F has its own mask, 2.3.3-1. The same nine digits under type J, in the row before,
        // stay as they are.
        QTest::newRow("person id") << QStringLiteral("123456789") << QStringLiteral("F") << QStringLiteral("SP") << QStringLiteral("12.345.678-9");
        QTest::newRow("isento") << QStringLiteral("ISENTO") << QStringLiteral("J") << QStringLiteral("SP") << QStringLiteral("ISENTO");
    }
    void formatRegistration()
    {
        QFETCH(QString, number);
        QFETCH(QString, personType);
        QFETCH(QString, state);
        QFETCH(QString, expected);
        // As with formatCnpj(), one expectation serves both the C++ function and the routine in
        // SQL.
        QCOMPARE(DocumentMasks::formatRegistration(number, personType, state), expected);
        FixtureDatabase db;
        QCOMPARE(valueOf(db, db.routine(QStringLiteral("formata_rg_inscricao")) + QStringLiteral("(:a, :b, :c)"),
                         {number, personType, state})
                     .toString(),
                 expected);
    }

    void createRefusesAnExistingDatabase()
    {
        FixtureDatabase db;
        // Asks for a second creation over the fixture's database with another user and password;
        // had it gone through, the logon with the fixture's own pair below could fail.
        const QString error = errorOf([&] { db.createAgain(QStringLiteral("B"), QStringLiteral("b")); });
        QVERIFY2(error.contains(QStringLiteral("já contém")), qPrintable(error));
        // The database is as it was: its user still logs on.
        QCOMPARE(valueOf(db, db.routine(QStringLiteral("usuario")) + QStringLiteral("()")).toString(), FixtureDatabase::User);
    }
};

QTEST_GUILESS_MAIN(ErpDatabaseTest)
#include "tst_erpdatabase.moc"
