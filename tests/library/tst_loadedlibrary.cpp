// The library's loaded state driven in-process: connection text to session,
// reconnects, company switches and LibExit, on the embedded database and on
// the server.

#include "FixtureDatabase.h"
#include "library/LoadedLibrary.h"
#include "base/Error.h"
#include "session/SessionQueries.h"
#include "session/TGlobal_Library.h"

#include <QTest>

using namespace r209;

namespace {

// Asks the connected session for its company, so what is compared is what the session itself
// reports. It needs a library that is still loaded, because instance() throws once exit() has run.
int currentCompany()
{
    return GetEmpresaAtual(LoadedLibrary::instance().globalLibrary().DBXConnection()).toInt();
}

} // namespace

class LoadedLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    // Every case that touches a database runs on the embedded one and on the server.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    // Each data row starts from a newly loaded library on the backend of its global row, and
    // cleanup() unloads it again, so no session or company carries over.
    void init()
    {
        FixtureDatabase::takeBackendOfGlobalRow();
        LoadedLibrary::load();
    }
    void cleanup() { LoadedLibrary::unload(); }

    void defaultCompany_data()
    {
        QTest::addColumn<QByteArray>("companyLine");
        QTest::addColumn<int>("company");
        QTest::newRow("12") << QByteArray("DEFAULT COMPANY=12\r\n") << 12;
        // A missing line, an empty value and a text that is no number all give company 0 without
        // an error.
        QTest::newRow("no line") << QByteArray() << 0;
        QTest::newRow("empty value") << QByteArray("DEFAULT COMPANY=\r\n") << 0;
        QTest::newRow("lower-case name") << QByteArray("default company=8\n") << 8;
        // The name matches in either case, but a blank before it makes it another name, so the 8
        // is not taken.
        QTest::newRow("space before the name") << QByteArray(" DEFAULT COMPANY=8\n") << 0;
        QTest::newRow("not a number") << QByteArray("DEFAULT COMPANY=oito\n") << 0;
    }
    void defaultCompany()
    {
        QFETCH(QByteArray, companyLine);
        QFETCH(int, company);
        FixtureDatabase db;
        // The line is appended as raw bytes, which keeps its line ending, case and blanks exactly
        // as the row gives them.
        LoadedLibrary::instance().connect(db.connectionText() + companyLine);
        QVERIFY(LoadedLibrary::instance().globalLibrary().DBXConnection().isOpen());
        QCOMPARE(currentCompany(), company);
    }

    void reconnectRestoresTheDefaultCompany()
    {
        FixtureDatabase db;
        LoadedLibrary &library = LoadedLibrary::instance();
        library.connect(db.connectionText(QStringLiteral("3")));
        library.setEmpresa(9);
        QCOMPARE(currentCompany(), 9);
        library.connect(db.connectionText(QStringLiteral("5")));
        QCOMPARE(currentCompany(), 5);
        // A text without a company leads back to 0; neither the 5 of the last connect nor the
        // earlier 9 survives.
        library.connect(db.connectionText());
        QCOMPARE(currentCompany(), 0);
    }

    void reconnectWithAnotherUser()
    {
        FixtureDatabase db;
        db.addUser(QStringLiteral("OUTRO"), FixtureDatabase::Password);
        LoadedLibrary &library = LoadedLibrary::instance();
        library.connect(db.connectionText());
        QByteArray other = db.connectionText();
        // The login is written in small letters here, while the session must report OUTRO. Had the
        // replacement found nothing, the first user would log on again and the comparison would
        // fail.
        other.replace("USER NAME=" + FixtureDatabase::User.toUtf8(), "USER NAME=outro");
        library.connect(other);
        QCOMPARE(GetUsuarioBanco(library.globalLibrary().DBXConnection()), QStringLiteral("OUTRO"));
    }

    void libExitTwice()
    {
        LoadedLibrary::instance().exit();
        // After the first exit() instance() throws, so the second call has to go through loaded(),
        // which still gives the object.
        LoadedLibrary::loaded()->exit();
        QVERIFY_THROWS_EXCEPTION(Error, LoadedLibrary::instance());
    }
};

QTEST_MAIN(LoadedLibraryTest)
#include "tst_loadedlibrary.moc"
