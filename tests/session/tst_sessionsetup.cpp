// The data module's session set-up, company switch, worker connection and
// the session queries, on real databases: embedded and on the server.

#include "FixtureDatabase.h"
#include "base/Error.h"
#include "session/LibrarySettings.h"
#include "session/SessionQueries.h"
#include "session/TGlobal_Library.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTest>

using namespace r209;

// Each case makes its own FixtureDatabase and, apart from the worker's copy, works through a
// TGlobal_Library logged on to it. LibrarySettings is reached through static calls and outlives a
// case, so a case that changes a value puts it back.
class SessionSetupTest : public QObject
{
    Q_OBJECT

private:
    // Encodes a small picture in memory. Its 8 by 4 size is what logo() expects back from a logo
    // that loads.
    static QByteArray imageBytes(const char *format)
    {
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }

private slots:
    // Every case runs on the embedded database and on the server.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    // Runs before every data row and takes the backend from the global row, so the cases can make
    // a FixtureDatabase without naming one.
    void init() { FixtureDatabase::takeBackendOfGlobalRow(); }

    // The default company is a text parameter: "12" gives company 12, while empty, blank or
    // non-numeric text gives 0 and not an error.
    void defaultCompany_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("company");
        QTest::newRow("a number") << QStringLiteral("12") << 12;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("not a number") << QStringLiteral("doze") << 0;
        QTest::newRow("blank") << QStringLiteral(" ") << 0;
    }
    void defaultCompany()
    {
        QFETCH(QString, value);
        QFETCH(int, company);
        FixtureDatabase db;
        TGlobal_Library library;
        db.logOn(library, value);
        // The query finds the connection closed, connects and sets the session up first.
        QVERIFY(!library.DBXConnection().isOpen());
        QCOMPARE(GetEmpresaAtual(library.DBXConnection()), QVariant(qint32(company)));
        QVERIFY(library.DBXConnection().isOpen());
    }

    void setEmpresaLastsUntilReconnect()
    {
        FixtureDatabase db;
        TGlobal_Library library;
        db.logOn(library, QStringLiteral("3"));
        // 41 replaces the default 3 for the present session only; the parameter itself stays as it
        // was.
        library.SetEmpresa(41);
        QCOMPARE(GetEmpresaAtual(library.DBXConnection()).toInt(), 41);
        // Changing a parameter closes the connection; the next session starts
        // from the default company again.
        library.DBXConnection().setParam(ConnectionParams::DefaultCompany, QStringLiteral("5"));
        QVERIFY(!library.DBXConnection().isOpen());
        // Neither 41 nor 3 survives: the new session takes the changed default, 5.
        QCOMPARE(GetEmpresaAtual(library.DBXConnection()).toInt(), 5);
    }

    void wrongRolePasswordStopsTheSetUp()
    {
        FixtureDatabase db;
        const QString key = db.roleSecretKey();
        // Kept so that the right password can go back into the settings after the failed attempt.
        const QString rightPassword = LibrarySettings::value(key);
        LibrarySettings::setValue(key, QStringLiteral("ABC123"));
        TGlobal_Library library;
        db.logOn(library, QStringLiteral("7"));
        try {
            library.DBXConnection().open();
            QFAIL("the role step must fail");
        } catch (const Error &error) {
            // The message must name the role, so the reader knows which step failed, but must not
            // show the password that was tried.
            QVERIFY2(error.message().contains(QStringLiteral("ZOVEK_USER")), qPrintable(error.message()));
            QVERIFY(!error.message().contains(QStringLiteral("ABC123")));
        }
        // A set-up that fails halfway must not leave a connection open without its role.
        QVERIFY(!library.DBXConnection().isOpen());
        LibrarySettings::setValue(key, rightPassword);
        // The same library object now connects, which shows that the password is read from the
        // settings again at each attempt and the failure is not remembered.
        QCOMPARE(GetEmpresaAtual(library.DBXConnection()).toInt(), 7);
    }

    void missingRoleSettingNamesKeyAndFile()
    {
        FixtureDatabase db;
        const QString key = db.roleSecretKey();
        const QString rightPassword = LibrarySettings::value(key);
        // An empty value counts as missing. The error then has to name both the key and the file,
        // which is what someone needs to fill it in.
        LibrarySettings::setValue(key, QString());
        TGlobal_Library library;
        db.logOn(library);
        try {
            library.DBXConnection().open();
            QFAIL("a missing role password must fail the set-up");
        } catch (const Error &error) {
            QVERIFY(error.message().contains(key));
            QVERIFY(error.message().contains(LibrarySettings::filePath()));
        }
        LibrarySettings::setValue(key, rightPassword);
    }

    void settingsFileIsPrivate()
    {
        FixtureDatabase db;
        const QFile::Permissions permissions = QFileInfo(LibrarySettings::filePath()).permissions();
        // Masks out all but the read and write bits of group and others; none may be set. The
        // owner's bits are not looked at.
        QCOMPARE(permissions & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    void workerConnectionCopiesTheMainOne()
    {
        FixtureDatabase db;
        TGlobal_Library library;
        db.logOn(library, QStringLiteral("9"));
        // Called directly, so the parameters can be checked without a connection being opened.
        library.SQLconectionThreadsBeforeConnect(library.SQLconectionThreads());
        ConnectionParams expected = library.DBXConnection().params();
        // The worker's parameters equal the main connection's except for EnableBCD, which is set
        // to False.
        expected.setValue(QStringLiteral("EnableBCD"), QStringLiteral("False"));
        QCOMPARE(library.SQLconectionThreads().params(), expected);
        QVERIFY(!library.SQLconectionThreads().isOpen());

        // Offline, the same call gives the worker the local user, password, database folder and
        // driver library. The default company 9 still comes from the main connection.
        library.setEPDVOFFLine(true);
        library.SQLconectionThreadsBeforeConnect(library.SQLconectionThreads());
        const ConnectionParams &offline = library.SQLconectionThreads().params();
        QCOMPARE(offline.value(QStringLiteral("USER_NAME")), QStringLiteral("ZOVEK$PDV"));
        // The offline password comes from the library's settings, not from the main connection's
        // parameters.
        QCOMPARE(offline.value(QStringLiteral("PASSWORD")), LibrarySettings::value(LibrarySettings::OfflinePasswordKey));
        QCOMPARE(offline.value(QStringLiteral("DATABASE")), db.folder());
        QCOMPARE(offline.value(QStringLiteral("LibraryName")), QStringLiteral("dbexpoda.dll"));
        QCOMPARE(offline.value(ConnectionParams::DefaultCompany), QStringLiteral("9"));
        QCOMPARE(offline.value(QStringLiteral("EnableBCD")), QStringLiteral("False"));
    }

    void offlineModeSkipsTheSetUp()
    {
        FixtureDatabase db;
        TGlobal_Library library;
        db.logOn(library, QStringLiteral("4"));
        library.setEPDVOFFLine(true);
        // With the set-up run this would be 4, the default company. 0 shows that offline mode
        // connected without setting a company.
        QCOMPARE(GetEmpresaAtual(library.DBXConnection()).toInt(), 0);
    }

    void serverClockAndUser()
    {
        FixtureDatabase db;
        // Puts the database's clock two hours behind, so a time taken from the client's clock
        // would fall outside the range checked below.
        db.setClockOffset(-7200);
        TGlobal_Library library;
        db.logOn(library);
        // Taken before and after the query, with the same offset, to enclose the moment at which
        // the server answered.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-7200);
        const QDateTime server = GetDataHoraServidor(library.DBXConnection());
        const QDateTime after = QDateTime::currentDateTime().addSecs(-7200);
        QCOMPARE(server.time().msec(), 0);
        // The server's time has its milliseconds cut off: 10:00:00.900 comes back as 10:00:00,
        // earlier than `before`. Hence one second of slack at the lower end and none at the upper.
        QVERIFY(server >= before.addSecs(-1) && server <= after);
        // The user comes back in upper case, whatever the case used to log on.
        QCOMPARE(GetUsuarioBanco(library.DBXConnection()), FixtureDatabase::User.toUpper());
    }

    void logo_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("companyRow");
        QTest::addColumn<bool>("loads");
        // Only a Windows bitmap loads. Valid PNG and JPEG pictures give a null image, just as
        // damaged data does.
        QTest::newRow("windows bitmap") << QVariant(imageBytes("BMP")) << true << true;
        QTest::newRow("png") << QVariant(imageBytes("PNG")) << true << false;
        QTest::newRow("jpeg") << QVariant(imageBytes("JPG")) << true << false;
        // Starts with a bitmap's "BM" signature but has no valid header after it, so the signature
        // alone must not be enough. The 11 is the length of the bytes.
        QTest::newRow("garbage") << QVariant(QByteArray("BM\x01\x02garbage", 11)) << true << false;
        // A null of the byte array type, stored as NULL in a row that exists; the next case has no
        // row at all.
        QTest::newRow("null") << QVariant(QMetaType::fromType<QByteArray>()) << true << false;
        QTest::newRow("no company row") << QVariant() << false << false;
    }
    void logo()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, companyRow);
        QFETCH(bool, loads);
        FixtureDatabase db;
        // The server shows a company's row only to its users.
        db.allowCompany(2);
        if (companyRow)
            db.exec(QStringLiteral("INSERT INTO zovek_fis.empresa(codigo_empresa, razao_social, logotipo) VALUES (2, 'X', ?)"),
                    {stored});
        TGlobal_Library library;
        db.logOn(library, QStringLiteral("2"));
        const QImage logo = GetLogotipoEmpresa(library.DBXConnection());
        // A logo that can't be used is a null image and not an exception, so the same line checks
        // both outcomes.
        QCOMPARE(!logo.isNull(), loads);
        if (loads)
            QCOMPARE(logo.size(), QSize(8, 4));
    }

    void logoNeverFails()
    {
        TGlobal_Library library; // no database at all
        // The connection has no parameters and can't open, yet the call must return a null image:
        // a missing logo does not stop its caller.
        QVERIFY(GetLogotipoEmpresa(library.DBXConnection()).isNull());
    }
};

// QImage works without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(SessionSetupTest)
#include "tst_sessionsetup.moc"
