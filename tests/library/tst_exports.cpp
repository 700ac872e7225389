// The plug-in as the host sees it: loaded with dlopen, driven through its
// six C entry points only, with SERVER NAME a folder or a server URI.

#include "FixtureDatabase.h"
#include "PluginHost.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace {

const QString ClockMessage = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

QStringList listing(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs a modal call, closing whatever modal window it shows; returns the
// message box text or the object name of the window that was shown.
QString closeWhatShows(const std::function<int()> &call, int *result)
{
    QString seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen = box->text();
            box->accept();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            seen = dialog->objectName();
            dialog->reject();
        }
    });
    poll.start();
    *result = call();
    return seen;
}

// The two report launches and the form each shows.
QList<QPair<QString, QString>> launches()
{
    return {{QStringLiteral("Ex_F_RRastreabilidadeExpedicao"), QStringLiteral("F_RRastreabilidadeExpedicao")},
            {QStringLiteral("Ex_F_RRastreioLote"), QStringLiteral("F_RRastreioLote")}};
}

void addLaunches()
{
    QTest::addColumn<QString>("entryPoint");
    QTest::addColumn<QString>("form");
    for (const auto &[entryPoint, form] : launches())
        QTest::newRow(entryPoint.toLatin1().constData()) << entryPoint << form;
}

} // namespace

class ExportsTest : public QObject
{
    Q_OBJECT

private slots:
    // Every case that touches a database runs on the embedded one and on the server.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    void init() { FixtureDatabase::takeBackendOfGlobalRow(); }

    void exactlyTheSixEntryPoints()
    {
        QProcess nm;
        nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(R209_PLUGIN)});
        QVERIFY(nm.waitForFinished());
        QStringList names;
        for (const QByteArray &line : nm.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() == 3)
                names.append(QString::fromLatin1(parts[2]));
        }
        names.sort();
        QCOMPARE(names, QStringList({QStringLiteral("DBSyncXE"), QStringLiteral("Ex_F_RRastreabilidadeExpedicao"),
                                     QStringLiteral("Ex_F_RRastreioLote"), QStringLiteral("LibExit"),
                                     QStringLiteral("LibLastError"), QStringLiteral("SetEmpresa")}));
    }

    void connectAndSwitchCompany()
    {
        FixtureDatabase db;
        PluginHost host;
        QVERIFY2(host.isLoaded(), qPrintable(host.loadError()));
        QCOMPARE(host.DBSyncXE(db.connectionText(QStringLiteral("2")).constData()), 0);
        QCOMPARE(host.lastError(), QString());
        QCOMPARE(host.SetEmpresa(4), 0);
        host.LibExit();
    }

    // A server reached through its standby or a pooler serves the host as
    // the primary does: the logon, the company switch and both forms, which
    // read the companies and the server's clock when shown.
    void everyWayToTheServer_data()
    {
        QTest::addColumn<int>("route");
        QTest::newRow("standby") << int(FixtureDatabase::Route::Standby);
        QTest::newRow("session pool") << int(FixtureDatabase::Route::SessionPool);
        QTest::newRow("transaction pool") << int(FixtureDatabase::Route::TransactionPool);
    }
    void everyWayToTheServer()
    {
        QFETCH(int, route);
        if (FixtureDatabase::currentBackend() != FixtureDatabase::Backend::Server)
            QSKIP("the ways to a server");
        FixtureDatabase db;
        db.allowCompany(2);
        FixtureDatabase::waitForStandby();
        QByteArray text = db.connectionText(QStringLiteral("2"));
        text.replace(db.location().toUtf8(), FixtureDatabase::routed(db.location(), FixtureDatabase::Route(route)).toUtf8());
        PluginHost host;
        QVERIFY2(host.isLoaded(), qPrintable(host.loadError()));
        QCOMPARE(host.DBSyncXE(text.constData()), 0);
        QCOMPARE(host.lastError(), QString());
        QCOMPARE(host.SetEmpresa(2), 0);
        for (const auto &[entryPoint, form] : launches()) {
            QCOMPARE(host.launch(entryPoint, 0), 0);
            QCOMPARE(host.lastError(), QString());
        }
        host.LibExit();
    }

    // Decoded, a SERVER NAME that is not UTF-8 would name another folder:
    // DBSyncXE refuses it before anything is opened or made, names it
    // escaped (a server's text, which may hold a password, not at all), and
    // the earlier session ends as with any connect that fails. "@DIR@" is an
    // empty temporary folder.
    void serverNameNotUtf8Refused_data()
    {
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<QString>("message");
        QTest::newRow("a Latin-1 folder") << QByteArray("@DIR@/pre\xe7os")
                                          << QStringLiteral("SERVER NAME não está em UTF-8: @DIR@/pre\\xE7os (use um nome de pasta em UTF-8).");
        QTest::newRow("an escape sequence beside a Latin-1 byte")
            << QByteArray("@DIR@/\x1b[2J\xe7")
            << QStringLiteral("SERVER NAME não está em UTF-8: @DIR@/\\x1B[2J\\xE7 (use um nome de pasta em UTF-8).");
        QTest::newRow("a server's text with a Latin-1 password")
            << QByteArray("postgresql://TESTE:segr\xe9" "do@localhost/erp")
            << QStringLiteral("SERVER NAME não está em UTF-8 (use um texto de conexão em UTF-8).");
    }
    void serverNameNotUtf8Refused()
    {
        QFETCH(QByteArray, server);
        QFETCH(QString, message);
        FixtureDatabase db;
        QTemporaryDir dir;
        server.replace("@DIR@", QFile::encodeName(dir.path()));
        message.replace(QStringLiteral("@DIR@"), dir.path());
        PluginHost host;
        QVERIFY2(host.isLoaded(), qPrintable(host.loadError()));
        QCOMPARE(host.DBSyncXE(db.connectionText().constData()), 0);
        const QByteArray text = "SERVER NAME=" + server + "\r\nUSER NAME=" + FixtureDatabase::User.toUtf8() + "\r\nPASSWORD="
            + FixtureDatabase::Password.toUtf8();
        QCOMPARE(host.DBSyncXE(text.constData()), 1);
        QCOMPARE(host.lastError(), message);
        QCOMPARE(listing(dir.path()), QStringList());
        QCOMPARE(host.Ex_F_RRastreabilidadeExpedicao(0), 1);
        QVERIFY2(host.lastError().contains(QStringLiteral("SERVER NAME")), qPrintable(host.lastError()));
        host.LibExit();
    }

    void badInput_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("messagePart");
        const QByteArray logon = "\r\nUSER NAME=" + FixtureDatabase::User.toUtf8() + "\r\nPASSWORD=" + FixtureDatabase::Password.toUtf8();
        QByteArray garbage;
        for (int i = 1; i < 4096; ++i)
            garbage.append(char(1 + (i * 131) % 255));
        QTest::newRow("empty text") << QByteArray() << QStringLiteral("SERVER NAME");
        QTest::newRow("binary garbage") << garbage << QStringLiteral("SERVER NAME");
        QTest::newRow("a megabyte") << QByteArray(1 << 20, 'A') << QStringLiteral("SERVER NAME");
        QTest::newRow("missing user") << QByteArray("SERVER NAME=@DB@") << QStringLiteral("logon negado");
        QTest::newRow("wrong password") << QByteArray("SERVER NAME=@DB@\r\nUSER NAME=" + FixtureDatabase::User.toUtf8() + "\r\nPASSWORD=x")
                                        << QStringLiteral("logon negado");
        QTest::newRow("folder that is no database") << QByteArray("SERVER NAME=@DB:sub@" + logon) << QStringLiteral("não existe");
        QTest::newRow("a file, not a folder") << QByteArray("SERVER NAME=@DB:zovek.db@" + logon) << QStringLiteral("não existe");
    }
    void badInput()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, messagePart);
        FixtureDatabase db;
        // @DB:name@ names a location under the database's own that holds none.
        for (const QByteArray &relative : {QByteArray("sub"), QByteArray("zovek.db")})
            text.replace("@DB:" + relative + "@", db.locationWithin(QString::fromUtf8(relative)).toUtf8());
        text.replace("@DB@", db.location().toUtf8());
        const QStringList before = listing(db.folder());
        PluginHost host;
        QCOMPARE(host.DBSyncXE(text.constData()), 1);
        QVERIFY2(host.lastError().contains(messagePart), qPrintable(host.lastError()));
        QVERIFY(!host.lastError().contains(FixtureDatabase::Password));
        QCOMPARE(listing(db.folder()), before);
        // A failed connect leaves no session behind.
        QCOMPARE(host.Ex_F_RRastreabilidadeExpedicao(0), 1);
        host.LibExit();
    }

    // Both report launches keep one contract.
    void launchBeforeConnecting_data() { addLaunches(); }
    void launchBeforeConnecting()
    {
        QFETCH(QString, entryPoint);
        PluginHost host;
        QCOMPARE(host.launch(entryPoint, 1), 1);
        QVERIFY2(host.lastError().contains(QStringLiteral("SERVER NAME")), qPrintable(host.lastError()));
        QCOMPARE(host.SetEmpresa(1), 1);
        host.LibExit();
    }

    // A modal launch opens only on a server whose clock agrees with ours;
    // the three-hour boundary itself is ClockCheck's (tst_connectiontext),
    // since the server's whole seconds make it a matter of the clock here.
    void modalClockCheck_data()
    {
        QTest::addColumn<QString>("entryPoint");
        QTest::addColumn<int>("serverAheadSeconds");
        QTest::addColumn<QString>("shown");
        for (const auto &[entryPoint, form] : launches()) {
            const QByteArray prefix = entryPoint.toLatin1() + ": ";
            QTest::newRow(prefix + "same clock") << entryPoint << 0 << form;
            QTest::newRow(prefix + "a day ahead") << entryPoint << 86400 << ClockMessage;
            QTest::newRow(prefix + "a day behind") << entryPoint << -86400 << ClockMessage;
        }
    }
    void modalClockCheck()
    {
        QFETCH(QString, entryPoint);
        QFETCH(int, serverAheadSeconds);
        QFETCH(QString, shown);
        FixtureDatabase db;
        db.setClockOffset(serverAheadSeconds);
        PluginHost host;
        QCOMPARE(host.DBSyncXE(db.connectionText().constData()), 0);
        int result = -1;
        QCOMPARE(closeWhatShows([&] { return host.launch(entryPoint, 1); }, &result), shown);
        QCOMPARE(result, 0);
        // The modal form is gone when the call returns.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            QVERIFY(w->objectName() != QStringLiteral("F_RRastreabilidadeExpedicao"));
            QVERIFY(w->objectName() != QStringLiteral("F_RRastreioLote"));
        }
        host.LibExit();
    }

    void modelessIgnoresTheClock_data() { addLaunches(); }
    void modelessIgnoresTheClock()
    {
        QFETCH(QString, entryPoint);
        QFETCH(QString, form);
        FixtureDatabase db;
        db.setClockOffset(86400);
        PluginHost host;
        QCOMPARE(host.DBSyncXE(db.connectionText().constData()), 0);
        QCOMPARE(host.launch(entryPoint, 0), 0);
        QCOMPARE(host.launch(entryPoint, 0), 0);
        int visibleForms = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            visibleForms += w->objectName() == form && w->isVisible();
        QCOMPARE(visibleForms, 2);
        QVERIFY(!QApplication::activeModalWidget());
        // LibExit destroys the modeless forms.
        host.LibExit();
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != form);
    }

    void libExitTwiceThenNothingWorks()
    {
        FixtureDatabase db;
        PluginHost host;
        QCOMPARE(host.DBSyncXE(db.connectionText().constData()), 0);
        host.LibExit();
        host.LibExit();
        QCOMPARE(host.lastError(), QString());
        QCOMPARE(host.DBSyncXE(db.connectionText().constData()), 1);
        QVERIFY(host.lastError().contains(QStringLiteral("LibExit")));
    }
};

QTEST_MAIN(ExportsTest)
#include "tst_exports.moc"
