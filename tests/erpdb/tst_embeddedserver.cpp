// What only the embedded database has: its folder, checked before any
// logon, and the password hashes of its users. The logon, the role step and
// the server routines run on both backends in tst_erpdatabase.

#include "ErrorMessage.h"
#include "FixtureDatabase.h"
#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/PasswordHash.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace r209;

namespace {

// Checks that opening a session on a damaged, incomplete or missing database folder fails with a
// message naming the trouble and leaves the folder's listing unchanged, and that stored password
// hashes accept the right password alone. The folder test spoils a fresh fixture, lists the
// folder, tries to connect and lists it again. The hash tests need no database.
QStringList folderListing(const QString &folder)
{
    // Hidden entries count too, and the sort by name makes two listings comparable. A missing
    // folder lists as empty.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class EmbeddedServerTest : public QObject
{
    Q_OBJECT

private slots:
    void notADatabase_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("messagePart");
        QTest::newRow("missing folder") << QStringLiteral("none") << QStringLiteral("não existe");
        QTest::newRow("empty folder") << QStringLiteral("empty") << QStringLiteral("zovek.db");
        QTest::newRow("one file missing") << QStringLiteral("drop zovek_pec.db") << QStringLiteral("zovek_pec.db");
        QTest::newRow("file that is no database") << QStringLiteral("garble zovek_ven.db") << QStringLiteral("zovek_ven");
        QTest::newRow("zero-length file") << QStringLiteral("truncate zovek_fis.db")
                                          << QStringLiteral("zovek_fis.db\" está danificado ou não é de um banco de dados do ERP");
        QTest::newRow("empty server name") << QStringLiteral("blank") << QStringLiteral("SERVER NAME");
    }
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
            // An empty path means the working directory to QDir, so for this row the two listings
            // compare that directory.
            folder.clear();
        } else {
            // Everything after the first space is the file name: "drop zovek_pec.db" gives
            // zovek_pec.db. All three verbs remove the file; "truncate" and "garble" then make it
            // anew.
            const QString file = QDir(folder).filePath(setUp.section(QLatin1Char(' '), 1));
            QVERIFY(QFile::remove(file));
            if (setUp.startsWith(QStringLiteral("truncate"))) {
                QFile empty(file);
                QVERIFY(empty.open(QIODevice::WriteOnly));
            }
            if (setUp.startsWith(QStringLiteral("garble"))) {
                QFile garbage(file);
                QVERIFY(garbage.open(QIODevice::WriteOnly));
                // The file is closed, and its bytes written out, as garbage leaves this block,
                // before the session is tried.
                garbage.write(QByteArray(4096, '\x5a'));
            }
        }
        // Must come after the spoiling above, or the comparison would see the test's own changes.
        const QStringList before = folderListing(folder);
        const QString error = errorOf([&] {
            EmbeddedDatabase::openSession(QStringLiteral("bad"), folder, FixtureDatabase::User, FixtureDatabase::Password);
        });
        QVERIFY2(error.contains(messagePart), qPrintable(error));
        // Connecting never creates anything.
        QCOMPARE(folderListing(folder), before);
        // A folder created empty would list just like a missing one, so its absence is checked by
        // itself.
        QVERIFY(!QFileInfo::exists(scratch.path() + QStringLiteral("/missing")));
    }

    void passwordHash_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("matches");
        const QString made = PasswordHash::make(QStringLiteral("çavalo=1"), 1000);
        QTest::newRow("right") << made << QStringLiteral("çavalo=1") << true;
        // Differs from the right password only in c for ç.
        QTest::newRow("wrong") << made << QStringLiteral("cavalo=1") << false;
        QTest::newRow("empty password") << made << QString() << false;
        // The prefix is right but the fields are not; verify() must answer false, since an
        // exception would fail the row.
        QTest::newRow("garbage stored") << QStringLiteral("pbkdf2-sha256$x$y$z") << QStringLiteral("a") << false;
        // Equal texts must not match: the stored value has to be a hash.
        QTest::newRow("plain stored") << QStringLiteral("a") << QStringLiteral("a") << false;
    }
    void passwordHash()
    {
        QFETCH(QString, stored);
        QFETCH(QString, password);
        QFETCH(bool, matches);
        QCOMPARE(PasswordHash::verify(password, stored), matches);
    }

    void passwordHashIsSaltedAndSlow()
    {
        const QString a = PasswordHash::make(QStringLiteral("x"));
        const QString b = PasswordHash::make(QStringLiteral("x"));
        // The same password hashed twice gives two texts, so equal passwords cannot be spotted by
        // comparing what is stored.
        QVERIFY(a != b);
        QVERIFY(a.startsWith(QStringLiteral("pbkdf2-sha256$600000$")));
    }
};

QTEST_GUILESS_MAIN(EmbeddedServerTest)
#include "tst_embeddedserver.moc"
