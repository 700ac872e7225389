// The embedded database's logon, folder checks and server routines.

#include "FixtureDatabase.h"
#include "erpdb/EmbeddedDatabase.h"
#include "session/Error.h"
#include "erpdb/PasswordHash.h"
#include "erpdb/ServerRoutines.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace r209;

namespace {

// Runs the call and returns the message of an Error it throws, or an empty string when it returns
// normally. Other exception types pass through and fail the test.
QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Error &error) {
        return error.message();
    }
    return {};
}

// Hidden entries are listed too and the order is fixed by name, so two listings can be compared
// directly to notice a file that was added or removed.
QStringList folderListing(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

// Tests that need a database build their own FixtureDatabase, so files altered or rows added in
// one do not reach another. Sessions are opened under a connection name, and where a test keeps
// the handle it must let go of its queries first, then of the handle, before closing that name.
// The formatting and password tests call their functions directly and need no database.
class EmbeddedServerTest : public QObject
{
    Q_OBJECT

private slots:
    // User names are matched without regard to case, passwords with it. The case rows depend on
    // the fixture: its password must contain a lower-case letter, or toUpper() would give the
    // right password again.
    void logon_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right pair") << FixtureDatabase::User << FixtureDatabase::Password << true;
        QTest::newRow("user in lower case") << FixtureDatabase::User.toLower() << FixtureDatabase::Password << true;
        QTest::newRow("wrong password") << FixtureDatabase::User << QStringLiteral("errada") << false;
        QTest::newRow("password in other case") << FixtureDatabase::User << FixtureDatabase::Password.toUpper() << false;
        QTest::newRow("unknown user") << QStringLiteral("NINGUEM") << FixtureDatabase::Password << false;
        QTest::newRow("empty user") << QString() << QString() << false;
    }
    // The refusals share one message, so it does not tell whether the user or the password was
    // wrong.
    void logon()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        FixtureDatabase db;
        const QString error = errorOf([&] { EmbeddedDatabase::openSession(QStringLiteral("logon"), db.folder(), user, password); });
        // Closing comes before the comparisons because a failed QCOMPARE leaves the function at
        // once and would keep the connection name in use for the next row.
        EmbeddedDatabase::close(QStringLiteral("logon"));
        QCOMPARE(error.isEmpty(), accepted);
        if (!accepted)
            QCOMPARE(error, QStringLiteral("Usuário ou senha inválidos; logon negado."));
    }

    // setUp is a small command that the test interprets: none, empty and blank choose the folder,
    // while "drop" and "garble" are followed by the file to remove or overwrite.
    void notADatabase_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("messagePart");
        QTest::newRow("missing folder") << QStringLiteral("none") << QStringLiteral("não existe");
        QTest::newRow("empty folder") << QStringLiteral("empty") << QStringLiteral("zovek.db");
        QTest::newRow("one file missing") << QStringLiteral("drop zovek_pec.db") << QStringLiteral("zovek_pec.db");
        QTest::newRow("file that is no database") << QStringLiteral("garble zovek_ven.db") << QStringLiteral("zovek_ven");
        QTest::newRow("empty server name") << QStringLiteral("blank") << QStringLiteral("SERVER NAME");
    }
    // Breaks the folder as the row says, tries to connect with the right user and password, and
    // checks both the message and that the folder is as it was.
    void notADatabase()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, messagePart);
        FixtureDatabase db;
        QTemporaryDir scratch;
        QString folder = db.folder();
        if (setUp == QStringLiteral("none")) {
            folder = scratch.path() + QStringLiteral("/missing");
        } else if (setUp == QStringLiteral("empty")) {
            folder = scratch.path();
        } else if (setUp == QStringLiteral("blank")) {
            // QDir takes an empty path as the current directory, so in this case the two listings
            // watch the test's working directory.
            folder.clear();
        } else {
            // Takes what follows the first space: "drop zovek_pec.db" gives zovek_pec.db. The file
            // is removed for "garble" too, then written anew below.
            const QString file = QDir(folder).filePath(setUp.section(QLatin1Char(' '), 1));
            QVERIFY(QFile::remove(file));
            if (setUp.startsWith(QStringLiteral("garble"))) {
                QFile garbage(file);
                QVERIFY(garbage.open(QIODevice::WriteOnly));
                // A file of 4096 equal bytes exists and has content, so the refusal must come from
                // looking inside it and not from its absence.
                garbage.write(QByteArray(4096, '\x5a'));
            }
        }
        // Taken after the damage is done, so that only changes made by the connection attempt can
        // show.
        const QStringList before = folderListing(folder);
        const QString error = errorOf([&] {
            EmbeddedDatabase::openSession(QStringLiteral("bad"), folder, FixtureDatabase::User, FixtureDatabase::Password);
        });
        QVERIFY2(error.contains(messagePart), qPrintable(error));
        // Connecting never creates anything.
        QCOMPARE(folderListing(folder), before);
        // A missing folder and an empty one give the same listing, so the folder's own existence
        // has to be checked apart.
        QVERIFY(!QFileInfo::exists(scratch.path() + QStringLiteral("/missing")));
    }

    // The fixture's folder already has a database, so create() must refuse it with an error
    // whatever user and role are passed.
    void createRefusesAnExistingDatabase()
    {
        FixtureDatabase db;
        const QString error = errorOf([&] { EmbeddedDatabase::create(db.folder(), QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("ROLE")); });
        QVERIFY(error.contains(QStringLiteral("já contém")));
    }

    // A logon alone does not open the data: without the role, reading a table fails, and a wrong
    // role password must leave it that way.
    void dataNeedsTheRole()
    {
        FixtureDatabase db;
        db.exec(QStringLiteral("INSERT INTO zovek_ven.pedido(sequencial_pedido) VALUES (1)"));
        QSqlDatabase session = EmbeddedDatabase::openSession(QStringLiteral("role"), db.folder(), FixtureDatabase::User,
                                                             FixtureDatabase::Password);
        {
            // The block ends the query's life before the connection is closed; Qt warns about a
            // connection that is removed while a query still uses it.
            QSqlQuery q(session);
            QVERIFY(!q.exec(QStringLiteral("SELECT count(*) FROM zovek_ven.pedido")));
            QVERIFY(!q.exec(QStringLiteral("SELECT zovek_set_role('NAOEASENHA')")));
            // The message has to name the role that was refused.
            QVERIFY(q.lastError().databaseText().contains(QStringLiteral("ZOVEK_USER")));
            // Asked again after the failed attempt and with the names in upper case, so neither
            // the attempt nor another spelling gets round the refusal.
            QVERIFY(!q.exec(QStringLiteral("SELECT count(*) FROM ZOVEK_VEN.PEDIDO")));
        }
        // The local handle is a reference to the connection as well, so it is replaced by an empty
        // one before the name is closed.
        session = QSqlDatabase();
        EmbeddedDatabase::close(QStringLiteral("role"));
    }

    // A deletion through an ordinary session has to be refused, even though the user and password
    // are right.
    void sessionIsReadOnly()
    {
        FixtureDatabase db;
        QSqlDatabase session = EmbeddedDatabase::openSession(QStringLiteral("ro"), db.folder(), FixtureDatabase::User,
                                                             FixtureDatabase::Password);
        {
            QSqlQuery q(session);
            QVERIFY(!q.exec(QStringLiteral("DELETE FROM zovek.usuario")));
        }
        session = QSqlDatabase();
        EmbeddedDatabase::close(QStringLiteral("ro"));
    }

    // The length picks the mask: 14 digits are grouped 2-3-3-4-2 and 11 digits 3-3-3-2. Other
    // lengths come back unchanged, and so does a number already formatted, which has 18
    // characters.
    void formatCnpj_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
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
        QCOMPARE(ServerRoutines::formatCnpj(value), expected);
    }

    // The mask depends on the person type, the state and the length together. SP groups 12 digits
    // by threes, MG splits 13 into 3-6-2-2, and a number that does not fit its state's mask is
    // returned as given.
    void formatRegistration_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("personType");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("expected");
        QTest::newRow("SP") << QStringLiteral("110042490114") << QStringLiteral("J") << QStringLiteral("SP") << QStringLiteral("110.042.490.114");
        QTest::newRow("MG") << QStringLiteral("0623079040081") << QStringLiteral("J") << QStringLiteral("MG") << QStringLiteral("062.307904.00-81");
        QTest::newRow("wrong length for state") << QStringLiteral("1234") << QStringLiteral("J") << QStringLiteral("SP") << QStringLiteral("1234");
        QTest::newRow("state without mask") << QStringLiteral("123456789") << QStringLiteral("J") << QStringLiteral("XX") << QStringLiteral("123456789");
        // The same nine digits as in the row above, but type F gives them the mask 2-3-3-1, even
        // though SP has a different one for type J.
        QTest::newRow("person id") << QStringLiteral("123456789") << QStringLiteral("F") << QStringLiteral("SP") << QStringLiteral("12.345.678-9");
        QTest::newRow("isento") << QStringLiteral("ISENTO") << QStringLiteral("J") << QStringLiteral("SP") << QStringLiteral("ISENTO");
    }
    void formatRegistration()
    {
        QFETCH(QString, number);
        QFETCH(QString, personType);
        QFETCH(QString, state);
        QFETCH(QString, expected);
        QCOMPARE(ServerRoutines::formatRegistration(number, personType, state), expected);
    }

    // A row sets either a value to expect or a part of the error message; an empty errorPart means
    // that the expression must succeed.
    void routinesInSql_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("to_number integer") << QStringLiteral("to_number('0042')") << QVariant(42LL) << QString();
        // The blanks around the number are ignored, and the fraction is kept.
        QTest::newRow("to_number decimal") << QStringLiteral("to_number(' 12.5 ')") << QVariant(12.5) << QString();
        // A null argument gives a null result and no error, unlike text that is no number, which
        // fails and is quoted in the message.
        QTest::newRow("to_number null") << QStringLiteral("to_number(NULL)") << QVariant() << QString();
        QTest::newRow("to_number bad") << QStringLiteral("to_number('12A')") << QVariant() << QStringLiteral("'12A'");
        QTest::newRow("user") << QStringLiteral("user()") << QVariant(FixtureDatabase::User.toUpper()) << QString();
        QTest::newRow("cnpj") << QStringLiteral("zovek_formata_cnpj('11222333000181')") << QVariant(QStringLiteral("11.222.333/0001-81")) << QString();
        QTest::newRow("permission granted") << QStringLiteral("zovek_permissao_empresa(1)") << QVariant(1LL) << QString();
        QTest::newRow("permission missing") << QStringLiteral("zovek_permissao_empresa(2)") << QVariant(0LL) << QString();
    }
    void routinesInSql()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        QFETCH(QString, errorPart);
        FixtureDatabase db;
        db.allowCompany(1);
        // Company 2 is allowed to another user only, so the 0 expected for it shows that the
        // permission is looked up for the user logged on and not just for the company.
        db.allowCompany(2, QStringLiteral("OUTRO"));
        QSqlDatabase session = EmbeddedDatabase::openSession(QStringLiteral("routines"), db.folder(),
                                                             FixtureDatabase::User, FixtureDatabase::Password);
        {
            QSqlQuery q(session);
            // An expression may fail when it is executed or when its first row is fetched, so both
            // steps count as one outcome.
            const bool ok = q.exec(QStringLiteral("SELECT ") + expression) && q.next();
            if (errorPart.isEmpty()) {
                QVERIFY2(ok, qPrintable(q.lastError().text()));
                // Nulls are compared first, since the value comparison is skipped for an expected
                // null and a wrong non-null result would otherwise go unnoticed.
                QCOMPARE(q.value(0).isNull(), expected.isNull());
                if (!expected.isNull())
                    QCOMPARE(q.value(0), expected);
            } else {
                QVERIFY(!ok);
                QVERIFY2(q.lastError().databaseText().contains(errorPart), qPrintable(q.lastError().databaseText()));
            }
        }
        session = QSqlDatabase();
        EmbeddedDatabase::close(QStringLiteral("routines"));
    }

    void passwordHash_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("matches");
        // 1000 rounds keep the test quick. The password has a letter outside ASCII, and the wrong
        // one differs from it in that letter alone, so losing the cedilla on the way to the hash
        // would be noticed.
        const QString made = PasswordHash::make(QStringLiteral("çavalo=1"), 1000);
        QTest::newRow("right") << made << QStringLiteral("çavalo=1") << true;
        QTest::newRow("wrong") << made << QStringLiteral("cavalo=1") << false;
        QTest::newRow("empty password") << made << QString() << false;
        // Right prefix and number of fields, but no usable contents: verify() has to answer false
        // for it.
        QTest::newRow("garbage stored") << QStringLiteral("pbkdf2-sha256$x$y$z") << QStringLiteral("a") << false;
        // A stored text equal to the password must not match, so an unhashed password in the table
        // does not let its user in.
        QTest::newRow("plain stored") << QStringLiteral("a") << QStringLiteral("a") << false;
    }
    void passwordHash()
    {
        QFETCH(QString, stored);
        QFETCH(QString, password);
        QFETCH(bool, matches);
        // verify() takes the password first and the stored text second, the reverse of the table's
        // columns. Both are strings, so swapping them would still compile.
        QCOMPARE(PasswordHash::verify(password, stored), matches);
    }

    // Hashing one password twice must give different texts, which shows that a fresh salt goes
    // into each.
    void passwordHashIsSaltedAndSlow()
    {
        const QString a = PasswordHash::make(QStringLiteral("x"));
        const QString b = PasswordHash::make(QStringLiteral("x"));
        QVERIFY(a != b);
        // The number of rounds is part of the stored text and defaults to 600000. That is how a
        // hash made with 1000 rounds, as in the table above, can still be verified.
        QVERIFY(a.startsWith(QStringLiteral("pbkdf2-sha256$600000$")));
    }
};

// These tests use no windows, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(EmbeddedServerTest)
#include "tst_embeddedserver.moc"
