// A host in plain C that ends with the plug-in still loaded: returning from
// main or calling exit, without LibExit, after it, with a modeless form open,
// and on displays that cannot open. The process ends with status 0 (or the
// host's own status after a refused call), never by a signal, and the
// plug-in writes nothing on the host's stderr: Qt's messages go to the
// notification log beside the host's program.

#include "DisplayEnvironment.h"
#include "FixtureDatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct HostRun
{
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString out;
    QString err;
    QString log; // the notification log beside the host's program
};

// Runs a copy of the C host from `folder` (so that its log lands there) in
// the test's environment changed by `environment` ("NAME=value" sets,
// "NAME=" removes).
HostRun runHost(const QString &folder, const QString &calls, const QByteArray &connectionText,
                const QStringList &environment)
{
    const QString host = QDir(folder).filePath(QStringLiteral("exit_host"));
    QFile::remove(host);
    if (!QFile::copy(QStringLiteral(R209_EXIT_HOST), host))
        return {};
    const QString textFile = QDir(folder).filePath(QStringLiteral("conexao.txt"));
    QFile text(textFile);
    if (!text.open(QIODevice::WriteOnly) || text.write(connectionText) != connectionText.size())
        return {};
    text.close();

    QProcess process;
    process.setProcessEnvironment(environmentWith(environment));
    process.start(host, {QStringLiteral(R209_PLUGIN), calls, textFile});
    HostRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus();
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    QFile log(QDir(folder).filePath(QStringLiteral("LogPDV/R209_%1.txt").arg(QDate::currentDate().toString(QStringLiteral("yyMMdd")))));
    if (log.open(QIODevice::ReadOnly))
        run.log = QString::fromUtf8(log.readAll());
    return run;
}

const QStringList Offscreen{QStringLiteral("QT_QPA_PLATFORM=offscreen")};

} // namespace

class HostExitTest : public QObject
{
    Q_OBJECT

private slots:
    // Every case that touches a database runs on the embedded one and on the server.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    void init() { FixtureDatabase::takeBackendOfGlobalRow(); }

    void endsCleanly_data()
    {
        QTest::addColumn<QString>("calls");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("printed");

        QTest::newRow("load only") << QString() << Offscreen << 0 << QString();
        QTest::newRow("connect") << QStringLiteral("connect") << Offscreen << 0 << QString();
        QTest::newRow("connect, exit()") << QStringLiteral("connect,exit") << Offscreen << 0 << QString();
        QTest::newRow("connect, modeless form open") << QStringLiteral("connect,modeless") << Offscreen << 0 << QString();
        QTest::newRow("LibExit") << QStringLiteral("libexit") << Offscreen << 0 << QString();
        QTest::newRow("connect, LibExit") << QStringLiteral("connect,libexit") << Offscreen << 0 << QString();
        QTest::newRow("connect, modeless, LibExit") << QStringLiteral("connect,modeless,libexit") << Offscreen << 0 << QString();
        QTest::newRow("connect, LibExit, exit()") << QStringLiteral("connect,libexit,exit") << Offscreen << 0 << QString();
        QTest::newRow("connect, LibExit, unload") << QStringLiteral("connect,libexit,unload") << Offscreen << 0 << QString();
        QTest::newRow("connect, modeless, unload") << QStringLiteral("connect,modeless,unload") << Offscreen << 0 << QString();

        // No window can open: every call is refused with one clear line,
        // and the host still ends as it chooses.
        const QString refused = QStringLiteral("connect: Nenhuma tela disponível: ");
        QTest::newRow("no display at all") << QStringLiteral("connect,libexit") << NoDisplayAtAll << 3
                                          << refused + QStringLiteral("defina DISPLAY ou QT_QPA_PLATFORM.");
        QTest::newRow("X display nobody serves")
            << QStringLiteral("connect,libexit") << (NoDisplayAtAll + QStringList{QStringLiteral("DISPLAY=:4242")}) << 3
            << refused + QStringLiteral("o servidor gráfico de DISPLAY=:4242 não responde.");
        QTest::newRow("platform not installed")
            << QStringLiteral("connect") << (NoDisplayAtAll + QStringList{QStringLiteral("QT_QPA_PLATFORM=bogus")}) << 3
            << refused + QStringLiteral("a plataforma gráfica \"bogus\" não está instalada.");
        QTest::newRow("Wayland display only")
            << QStringLiteral("connect") << (NoDisplayAtAll + QStringList{QStringLiteral("WAYLAND_DISPLAY=wayland-42")}) << 3
            << refused + QStringLiteral("DISPLAY não está definida.");
        QTest::newRow("Wayland session")
            << QStringLiteral("connect,exit")
            << (NoDisplayAtAll + QStringList{QStringLiteral("WAYLAND_DISPLAY=wayland-42"), QStringLiteral("XDG_SESSION_TYPE=wayland"),
                                             QStringLiteral("DISPLAY=:4242")})
            << 3 << refused; // the Wayland reason depends on the machine's Qt plug-ins
        QTest::newRow("unreachable X display, then the fallback the user chose")
            << QStringLiteral("connect,modeless")
            << (NoDisplayAtAll + QStringList{QStringLiteral("DISPLAY=:4242"), QStringLiteral("QT_QPA_PLATFORM=xcb;offscreen")})
            << 0 << QString();
    }
    void endsCleanly()
    {
        QFETCH(QString, calls);
        QFETCH(QStringList, environment);
        QFETCH(int, exitCode);
        QFETCH(QString, printed);
        FixtureDatabase db;
        QTemporaryDir dir;
        const HostRun run = runHost(dir.path(), calls, db.connectionText(QStringLiteral("1")), environment);
        QCOMPARE(run.status, QProcess::NormalExit);
        QVERIFY2(run.exitCode == exitCode, qPrintable(QStringLiteral("status %1: %2").arg(run.exitCode).arg(run.out)));
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        if (printed.isEmpty())
            QCOMPARE(run.out, QString());
        else
            QVERIFY2(run.out.startsWith(printed) && run.out.count(QLatin1Char('\n')) == 1, qPrintable(run.out));
    }

    // Qt's note about a missing runtime folder is the plug-in's to log.
    void qtMessagesGoToTheLog()
    {
        FixtureDatabase db;
        QTemporaryDir dir;
        const HostRun run = runHost(dir.path(), QStringLiteral("connect,libexit"), db.connectionText(),
                                    Offscreen + QStringList{QStringLiteral("XDG_RUNTIME_DIR=")});
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        QVERIFY2(run.log.contains(QStringLiteral("XDG_RUNTIME_DIR")), qPrintable(run.log));
    }
};

QTEST_GUILESS_MAIN(HostExitTest)
#include "tst_hostexit.moc"
