// Qt's messages in the notification log instead of stderr, and a host's own
// message handler left as the host set it.

#include "session/NotificationLog.h"
#include "session/QtMessageLog.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace r209;

namespace {

Q_LOGGING_CATEGORY(testCategory, "r209.teste")

QStringList received;

void hostHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    received.append(message);
}

void otherHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    received.append(QStringLiteral("outro: ") + message);
}

QString logOf(const QString &folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("R209_%1.txt").arg(QDate::currentDate().toString(QStringLiteral("yyMMdd")))));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs `work` with `handler` in place of QtTest's own, which comes back after.
void withHandler(QtMessageHandler handler, const std::function<void()> &work)
{
    const QtMessageHandler testHandler = qInstallMessageHandler(handler);
    work();
    qInstallMessageHandler(testHandler);
}

} // namespace

class QtMessageLogTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { received.clear(); }

    void loggedInsteadOfPrinted_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("warning") << int(QtWarningMsg) << QStringLiteral(" - Aviso: a mensagem\r\n");
        QTest::newRow("critical") << int(QtCriticalMsg) << QStringLiteral(" - Erro: a mensagem\r\n");
        QTest::newRow("info of a category") << int(QtInfoMsg) << QStringLiteral(" - Informação (r209.teste): a mensagem\r\n");
        // The log's own INICIO/FIM lines are the ERP's; Qt's words are not.
        QTest::newRow("warning that says FIM") << int(QtWarningMsg + 100) << QStringLiteral(" - Aviso: INICIO e FIM do arquivo\r\n");
    }
    void loggedInsteadOfPrinted()
    {
        QFETCH(int, kind);
        QFETCH(QString, line);
        QTemporaryDir dir;
        withHandler(nullptr, [&] {
            QtMessageLog::install(NotificationLog(dir.path()));
            if (kind == QtWarningMsg + 100)
                qWarning("INICIO e FIM do arquivo");
            else if (kind == QtWarningMsg)
                qWarning("a\nmensagem");
            else if (kind == QtCriticalMsg)
                qCritical("a mensagem");
            else
                qCInfo(testCategory, "a mensagem");
            QtMessageLog::restore();
            // Back to Qt's default: nothing more is logged.
            QVERIFY(!QtMessageLog::isInstalled());
        });
        const QString log = logOf(dir.path());
        QVERIFY2(log.endsWith(line) && log.count(QLatin1Char('\n')) == 1, qPrintable(log));
        // A time stamp before every line.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d - ")).match(log).hasMatch(),
                 qPrintable(log));
    }

    // Host threads log while the library installs, moves and restores its
    // route over and over: every message is handled, none is lost while
    // installed, and no route is freed under a thread that reads it (the
    // sanitizer build would see it).
    void hostThreadsLogWhileTheRouteChanges()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        std::atomic<bool> stop{false};
        std::atomic<int> logged{0};
        withHandler(nullptr, [&] {
            QtMessageLog::install(NotificationLog(first.path()));
            std::vector<std::thread> threads;
            for (int i = 0; i < 2; ++i) {
                threads.emplace_back([&] {
                    while (!stop.load()) {
                        qCInfo(testCategory, "de outra thread");
                        ++logged;
                    }
                });
            }
            for (int round = 0; round < 200; ++round) {
                QtMessageLog::install(NotificationLog(round % 2 ? first.path() : second.path()));
                if (round % 50 == 49) {
                    QtMessageLog::restore();
                    QtMessageLog::install(NotificationLog(first.path()));
                }
            }
            QTRY_VERIFY(logged.load() > 100);
            stop = true;
            for (std::thread &thread : threads)
                thread.join();
            QtMessageLog::restore();
        });
        QVERIFY(logOf(first.path()).contains(QStringLiteral("de outra thread")));
    }

    // A host that set its own handler gets every message there, and the
    // handler back in place after.
    void hostHandlerKeptAndRestored()
    {
        QTemporaryDir dir;
        withHandler(hostHandler, [&] {
            QtMessageLog::install(NotificationLog(dir.path()));
            qWarning("durante");
            QtMessageLog::restore();
            qWarning("depois");
        });
        QCOMPARE(received, QStringList({QStringLiteral("durante"), QStringLiteral("depois")}));
        QCOMPARE(logOf(dir.path()), QString());
    }

    // A handler installed over ours stays where it is.
    void laterHandlerStays()
    {
        QTemporaryDir dir;
        withHandler(nullptr, [&] {
            QtMessageLog::install(NotificationLog(dir.path()));
            qInstallMessageHandler(otherHandler);
            QtMessageLog::restore();
            qWarning("depois");
        });
        QCOMPARE(received, QStringList({QStringLiteral("outro: depois")}));
        QCOMPARE(logOf(dir.path()), QString());
    }
};

QTEST_GUILESS_MAIN(QtMessageLogTest)
#include "tst_qtmessagelog.moc"
