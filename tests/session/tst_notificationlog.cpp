// The daily notification log.

#include "base/Error.h"
#include "session/NotificationLog.h"
#include "session/TGlobal_Library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace r209;

namespace {

// Read without text mode, so the bytes compared hold the "\r\n" as written. A file that cannot be
// opened gives an empty array, so a missing file fails a comparison with expected text.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fixed time makes stamps and file names predictable: 261215 in the name, 15/12/2026 09:08:07 in
// the line. The one-digit hour, minute and second also check the zero padding.
const QDateTime Now(QDate(2026, 12, 15), QTime(9, 8, 7));
// Its presence in the environment, whatever the value, tells a copy of this program that it is the
// child.
constexpr const char *ChildVariable = "R209_NOTIFICATION_LOG_CHILD";

} // namespace

class NotificationLogTest : public QObject
{
    Q_OBJECT

private slots:
    void lineForms_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << QStringLiteral("pedido 12 enviado") << QByteArray("15/12/2026 09:08:07 - pedido 12 enviado\r\n");
        QTest::newRow("INICIO") << QStringLiteral("INICIO da carga") << QByteArray("INICIO da carga\r\n");
        // A FIM line goes without a stamp, like INICIO, and adds an empty line after it.
        QTest::newRow("FIM") << QStringLiteral("FIM da carga") << QByteArray("FIM da carga\r\n\r\n");
        // INICIO wins over FIM even when it comes later in the text: no stamp and no empty line.
        QTest::newRow("both") << QStringLiteral("FIM e INICIO") << QByteArray("FIM e INICIO\r\n");
        // The words match by case, so "fim" is an ordinary message and gets the stamp.
        QTest::newRow("fim in lower case") << QStringLiteral("fim") << QByteArray("15/12/2026 09:08:07 - fim\r\n");
        // The log is UTF-8: ç is c3 a7 and ã is c3 a3.
        QTest::newRow("accented") << QStringLiteral("ação") << QByteArray("15/12/2026 09:08:07 - a\xc3\xa7\xc3\xa3o\r\n");
    }
    void lineForms()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, written);
        QTemporaryDir dir;
        const NotificationLog log(dir.path() + QStringLiteral("/LogPDV"));
        log.save(message, QStringLiteral("Carga_"), Now);
        QCOMPARE(contentOf(dir.path() + QStringLiteral("/LogPDV/Carga_261215.txt")), written);
    }

    void filesPerPrefixAndDay()
    {
        QTemporaryDir dir;
        // None of the three nested folders exists yet; the first save has to make them all.
        const NotificationLog log(dir.path() + QStringLiteral("/a/b/LogPDV"));
        // With an empty prefix the name starts with Notificacoes_. The second save of the day
        // appends to the same file, and the one a day later starts another.
        log.save(QStringLiteral("um"), QString(), Now);
        log.save(QStringLiteral("dois"), QString(), Now);
        log.save(QStringLiteral("tres"), QString(), Now.addDays(1));
        QCOMPARE(contentOf(log.folder() + QStringLiteral("/Notificacoes_261215.txt")),
                 QByteArray("15/12/2026 09:08:07 - um\r\n15/12/2026 09:08:07 - dois\r\n"));
        QCOMPARE(contentOf(log.folder() + QStringLiteral("/Notificacoes_261216.txt")),
                 QByteArray("16/12/2026 09:08:07 - tres\r\n"));
    }

    void prefixCannotLeaveTheFolder_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::newRow("parent") << QStringLiteral("../fora_");
        QTest::newRow("dots") << QStringLiteral("..");
        QTest::newRow("slash") << QStringLiteral("sub/x_");
        QTest::newRow("backslash") << QStringLiteral("sub\\x_");
        QTest::newRow("absolute") << QStringLiteral("/tmp/x_");
    }
    void prefixCannotLeaveTheFolder()
    {
        QFETCH(QString, prefix);
        QTemporaryDir dir;
        const NotificationLog log(dir.path() + QStringLiteral("/LogPDV"));
        QVERIFY_THROWS_EXCEPTION(Error, log.save(QStringLiteral("x"), prefix, Now));
        // An empty listing shows that the refused save left nothing behind, neither a file outside
        // nor the LogPDV folder itself.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void folderThatCannotBeMadeIsSkipped()
    {
        QTemporaryDir dir;
        QFile blocker(dir.path() + QStringLiteral("/LogPDV"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        // A file in the middle of the path stops the folder from being made for every user, root
        // included, which withdrawn permissions would not do.
        const NotificationLog log(dir.path() + QStringLiteral("/LogPDV/sub"));
        // A save that threw here would fail the test: a folder that can't be made is passed over,
        // unlike a bad prefix.
        log.save(QStringLiteral("x"), QString(), Now);
        // Nothing written anywhere: the blocking file is all there is, still empty.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("LogPDV")});
        const QFileInfo blocking(blocker.fileName());
        QVERIFY(blocking.isFile());
        QCOMPARE(blocking.size(), 0);
    }

    // The log lies beside the program of the process. The test runs a copy of
    // itself from a temporary folder, which then writes there.
    void besideTheHostProgram()
    {
        // The child enters this same function, writes its line and returns. Without this branch
        // each copy would start another copy.
        if (qEnvironmentVariableIsSet(ChildVariable)) {
            TGlobal_Library library;
            library.SaveLog(QStringLiteral("INICIO"), QStringLiteral("Teste_"));
            return;
        }
        QTemporaryDir dir;
        const QString host = dir.filePath(QStringLiteral("host"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), host));
        QVERIFY(QFile::setPermissions(host, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcess child;
        // Starts from the parent's environment, so that the copy still gets settings such as
        // library search paths.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        // The argument names the one test function the child is to run.
        child.start(host, {QStringLiteral("besideTheHostProgram")});
        QVERIFY(child.waitForFinished(60000));
        // QtTest's exit code counts the failed tests, so anything but 0 means the child failed,
        // and its output is shown as the reason.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 child.readAllStandardOutput().constData());
        const QString file = dir.filePath(QStringLiteral("LogPDV/Teste_")
                                          + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".txt"));
        // An INICIO line has no stamp, so the content can be compared whole without knowing when
        // the child wrote it.
        QCOMPARE(contentOf(file), QByteArray("INICIO\r\n"));
    }
};

QTEST_GUILESS_MAIN(NotificationLogTest)
#include "tst_notificationlog.moc"
