// What the r209 tool writes, as an unlucky or hostile user meets it: an
// output named after the database (by any path, link or folder), a file-size
// limit and a full disk part way through, and a command interrupted by a
// signal. Real files and folders are compared before and after.

#include "FixtureDatabase.h"
#include "ToolDemo.h"
#include "ToolProcess.h"

#include "erpdb/DemoDatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <vector>
#include <sys/mount.h>
#include <unistd.h>

namespace {

bool oneLineFailure(const ToolRun &result)
{
    return result.exitCode == 1 && result.errText().startsWith(QStringLiteral("r209: "))
        && result.errText().endsWith(QLatin1Char('\n')) && result.errText().count(QLatin1Char('\n')) == 1;
}

QStringList listing(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Every file of a folder and its subfolders with its bytes.
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : listing(folder)) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) {
            const QMap<QString, QByteArray> inner = contents(path);
            for (auto it = inner.cbegin(); it != inner.cend(); ++it)
                files.insert(name + QLatin1Char('/') + it.key(), it.value());
            files.insert(name + QLatin1Char('/'), QByteArray());
            continue;
        }
        QFile file(path);
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return files;
}

// A small tmpfs mounted on a folder of the test's own, for a disk that
// really fills up (ENOSPC, where a file-size limit gives EFBIG).
class SmallDisk
{
public:
    explicit SmallDisk(const QString &size)
    {
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                            ("size=" + size.toLatin1() + ",mode=0700").constData())
            == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

    // Writes a filler file until the disk has no room left.
    bool fill() const
    {
        QFile filler(QDir(path()).filePath(QStringLiteral("enchimento")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        return true;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// The tool's environment with TMPDIR set to `folder`; Qt's runtime folder
// (which it would make under TMPDIR when none is set) kept apart.
QProcessEnvironment withTemporaryFolder(const QString &folder, const QString &runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), folder);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return environment;
}

} // namespace

class OutputFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void outputOnTheDatabase_data();
    void outputOnTheDatabase();
    void failedWriteKeepsTheEarlierFiles_data();
    void failedWriteKeepsTheEarlierFiles();
    void concurrentPagesIntoOneFolder();
    void queryPastAFileSizeLimit();
    void interruptedCommandLeavesNothing_data();
    void interruptedCommandLeavesNothing();

private:
    QStringList report(const QString &command, const ToolDemo &demo) const;
    // A demo whose report's query sorts past SQLite's cache (made once).
    const ToolDemo &largeDemo();

    std::unique_ptr<ToolDemo> m_demo;
    std::unique_ptr<ToolDemo> m_largeDemo;
    QString m_from;
    QString m_to;
};

void OutputFilesTest::initTestCase()
{
    const QDate today = QDate::currentDate();
    m_from = r209::DemoDatabase::firstBillingDay(today).toString(QStringLiteral("dd/MM/yyyy"));
    m_to = QDate(today.year(), today.month(), today.daysInMonth()).toString(QStringLiteral("dd/MM/yyyy"));
    m_demo = std::make_unique<ToolDemo>(FixtureDatabase::Backend::Embedded, QStringList{QStringLiteral("--orders"), QStringLiteral("40")});
    QVERIFY2(m_demo->made.exitCode == 0, qPrintable(m_demo->made.errText()));
}

QStringList OutputFilesTest::report(const QString &command, const ToolDemo &demo) const
{
    return {command, QStringLiteral("--db"), demo.location, QStringLiteral("--user"), demo.user, QStringLiteral("--password"),
            demo.password, QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--from"), m_from,
            QStringLiteral("--to"), m_to};
}

// Every writer refuses the database's files and folder, however named.
void OutputFilesTest::outputOnTheDatabase_data()
{
    QTest::addColumn<QString>("option"); // --out (pdf or xlsx), --png (a folder of pages) or >> (rows on stdout)
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");   // relative to the folder that holds the database folder "demo"
    QTest::addColumn<QString>("link");   // made a symbolic (s) or hard (h) link to demo/zovek.db first,
                                         // or a symbolic link to a new file demo/novo.xlsx (n)
    QTest::newRow("workbook over a schema file") << "--out" << "xlsx" << "demo/zovek.db" << "";
    QTest::newRow("workbook over a schema file, spelt otherwise") << "--out" << "xlsx" << "demo/../demo/./zovek_fis.db" << "";
    QTest::newRow("workbook through a symbolic link") << "--out" << "xlsx" << "ligacao.xlsx" << "s";
    QTest::newRow("workbook through a hard link") << "--out" << "xlsx" << "outro-nome.xlsx" << "h";
    QTest::newRow("workbook through a link to a new file in the folder") << "--out" << "xlsx" << "ligacao-nova.xlsx" << "n";
    QTest::newRow("workbook as SQLite's journal") << "--out" << "xlsx" << "demo/zovek.db-journal" << "";
    QTest::newRow("workbook into the database folder") << "--out" << "xlsx" << "demo/planilha.xlsx" << "";
    QTest::newRow("PDF into the database folder") << "--out" << "pdf" << "demo/r209.pdf" << "";
    QTest::newRow("rows appended to a schema file (>>)") << ">>" << "rows" << "demo/zovek_ven.db" << "";
    QTest::newRow("pages as the database folder") << "--png" << "pdf" << "demo" << "";
    QTest::newRow("pages inside the database folder") << "--png" << "pdf" << "demo/paginas" << "";
    QTest::newRow("pages in place of the folder holding it") << "--png" << "pdf" << "." << "";
}

void OutputFilesTest::outputOnTheDatabase()
{
    QFETCH(QString, option);
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QString, link);
    const QString database = m_demo->location;
    const QString target = QFileInfo(database).dir().filePath(name);
    const QString schemaFile = QDir(database).filePath(QStringLiteral("zovek.db"));
    if (link == QStringLiteral("s"))
        QVERIFY(QFile::link(schemaFile, target));
    if (link == QStringLiteral("h"))
        QCOMPARE(::link(QFile::encodeName(schemaFile).constData(), QFile::encodeName(target).constData()), 0);
    if (link == QStringLiteral("n"))
        QVERIFY(QFile::link(QDir(database).filePath(QStringLiteral("novo.xlsx")), target));
    const QMap<QString, QByteArray> before = contents(database);
    QTemporaryDir elsewhere;
    const QString pdf = elsewhere.filePath(QStringLiteral("r209.pdf"));

    QStringList arguments = report(command, *m_demo);
    if (option == QStringLiteral("--png"))
        arguments << QStringLiteral("--out") << pdf;
    ToolRun result;
    if (option == QStringLiteral(">>")) {
        QProcess process;
        process.setStandardOutputFile(target, QIODevice::Append);
        process.start(toolPath(), arguments);
        QVERIFY(process.waitForFinished(120000));
        result.exitCode = process.exitCode();
        result.err = process.readAllStandardError();
    } else {
        arguments << option << target;
        result = runTool(arguments);
    }
    if (!link.isEmpty())
        QFile::remove(target);
    QVERIFY2(oneLineFailure(result), qPrintable(result.errText()));
    QVERIFY2(result.errText().contains(QStringLiteral("banco de dados")), qPrintable(result.errText()));
    QVERIFY(contents(database) == before);
    QVERIFY(!QFileInfo::exists(pdf));
}

// A write that fails part way (a file-size limit: EFBIG; a full disk:
// ENOSPC) fails the command with one line that says the disk is full, and
// leaves the earlier file or pages byte for byte, with nothing beside them.
void OutputFilesTest::failedWriteKeepsTheEarlierFiles_data()
{
    QTest::addColumn<QString>("output"); // xlsx, pdf or png
    QTest::addColumn<bool>("fullDisk");  // else a file-size limit
    QTest::addColumn<bool>("scratchThere"); // a full disk holds TMPDIR too
    for (const bool fullDisk : {false, true}) {
        const char *how = fullDisk ? "on a full disk" : "past a file-size limit";
        QTest::addRow("workbook %s", how) << "xlsx" << fullDisk << fullDisk;
        QTest::addRow("PDF %s", how) << "pdf" << fullDisk << fullDisk;
        QTest::addRow("pages %s", how) << "png" << fullDisk << fullDisk;
    }
    QTest::newRow("workbook on a full disk, assembled on another") << "xlsx" << true << false;
}

void OutputFilesTest::failedWriteKeepsTheEarlierFiles()
{
    QFETCH(QString, output);
    QFETCH(bool, fullDisk);
    QFETCH(bool, scratchThere);
    std::unique_ptr<SmallDisk> disk;
    QTemporaryDir plainDir;
    QString dir = plainDir.path();
    if (fullDisk) {
        disk = std::make_unique<SmallDisk>(QStringLiteral("16m"));
        if (!disk->mounted())
            QSKIP("a full disk needs a tmpfs of our own: run as root where mounting is allowed (as CI does)");
        dir = disk->path();
    }
    const bool pages = output == QStringLiteral("png");
    const QString file = QDir(dir).filePath(pages ? QStringLiteral("paginas") : QStringLiteral("r209.") + output);
    QTemporaryDir elsewhere;
    // The pages' PDF goes elsewhere: only the pages meet the limit.
    const QStringList written = pages
        ? QStringList{QStringLiteral("--out"), elsewhere.filePath(QStringLiteral("r209.pdf")), QStringLiteral("--png"), file}
        : QStringList{QStringLiteral("--out"), file};
    const QString command = output == QStringLiteral("xlsx") ? QStringLiteral("xlsx") : QStringLiteral("pdf");
    const ToolRun first = runTool(report(command, *m_demo) + written);
    QVERIFY2(first.exitCode == 0, qPrintable(first.errText()));
    const QMap<QString, QByteArray> before = contents(dir);
    const qint64 size = pages ? QFileInfo(QDir(file).filePath(QStringLiteral("page-0001.png"))).size() : QFileInfo(file).size();
    QVERIFY(size > 4096);

    ToolRun failed;
    if (fullDisk) {
        QVERIFY(disk->fill());
        // The workbook's scratch files go to the same full disk, or not.
        QTemporaryDir runtime;
        QTemporaryDir scratch;
        failed = runTool(report(command, *m_demo) + written, 300000,
                         withTemporaryFolder(scratchThere ? dir : scratch.path(), runtime.path()));
        QFile::remove(QDir(dir).filePath(QStringLiteral("enchimento")));
    } else {
        failed = runToolWithFileSizeLimit(report(command, *m_demo) + written, size / 2);
    }
    QVERIFY2(oneLineFailure(failed), qPrintable(failed.errText()));
    QVERIFY2(failed.errText().contains(QStringLiteral("o disco está cheio")), qPrintable(failed.errText()));
    QVERIFY2(!failed.errText().contains(QStringLiteral("[ERROR]")) && !failed.errText().contains(QStringLiteral("Unknown")),
             qPrintable(failed.errText()));
    const QMap<QString, QByteArray> after = contents(dir);
    QCOMPARE(after.keys(), before.keys());
    QVERIFY(after == before);
}

// Runs writing pages into one new folder at the same time all succeed; the
// folder then holds one run's pages, and no staging folder is left.
void OutputFilesTest::concurrentPagesIntoOneFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("paginas"));
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 3; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(toolPath(), report(QStringLiteral("pdf"), *m_demo)
                                           + QStringList{QStringLiteral("--out"), dir.filePath(QStringLiteral("r%1.pdf").arg(i)),
                                                         QStringLiteral("--png"), folder});
    }
    for (const auto &run : runs) {
        QVERIFY(run->waitForFinished(120000));
        QVERIFY2(run->exitCode() == 0, run->readAllStandardError().constData());
    }
    QCOMPARE(listing(dir.path()), (QStringList{QStringLiteral("paginas"), QStringLiteral("r0.pdf"), QStringLiteral("r1.pdf"),
                                               QStringLiteral("r2.pdf")}));
    const QStringList pages = listing(folder);
    QVERIFY(!pages.isEmpty());
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(pages[i], QStringLiteral("page-%1.png").arg(i + 1, 4, 10, QLatin1Char('0')));
}

const ToolDemo &OutputFilesTest::largeDemo()
{
    if (!m_largeDemo)
        m_largeDemo = std::make_unique<ToolDemo>(FixtureDatabase::Backend::Embedded,
                                                 QStringList{QStringLiteral("--orders"), QStringLiteral("4000")});
    return *m_largeDemo;
}

// The report query's own temporary files meet the limit before any output
// does: one line that says the disk is full.
void OutputFilesTest::queryPastAFileSizeLimit()
{
    const ToolDemo &demo = largeDemo();
    QVERIFY2(demo.made.exitCode == 0, qPrintable(demo.made.errText()));
    const ToolRun failed = runToolWithFileSizeLimit(report(QStringLiteral("rows"), demo), 300 * 1024);
    QVERIFY2(oneLineFailure(failed), qPrintable(failed.errText()));
    QVERIFY2(failed.errText().contains(QStringLiteral("o disco está cheio")), qPrintable(failed.errText()));
}

// A signal while a command writes: what it was making is removed and the
// command ends with 128 + the signal's number.
void OutputFilesTest::interruptedCommandLeavesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("signal");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        QTest::addRow("db demo, %s", sigabbrev_np(signal)) << "db demo" << signal;
        QTest::addRow("xlsx, %s", sigabbrev_np(signal)) << "xlsx" << signal;
    }
    QTest::newRow("pdf pages, TERM") << "png" << SIGTERM;
}

void OutputFilesTest::interruptedCommandLeavesNothing()
{
    QFETCH(QString, command);
    QFETCH(int, signal);
    QTemporaryDir dir;
    // The workbook is assembled in a scratch folder under TMPDIR, the only
    // place it shows before the rename (the target's temporary file has no
    // name on Linux): watched as a part of the folder.
    const QString scratch = dir.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(scratch));
    QStringList arguments;
    if (command == QStringLiteral("db demo")) {
        arguments = QStringList{QStringLiteral("db"), QStringLiteral("demo"), dir.filePath(QStringLiteral("novo")),
                                QStringLiteral("--orders"), QStringLiteral("100000")};
    } else {
        // Enough rows that the writing outlasts the first look at the folder.
        const ToolDemo &demo = largeDemo();
        QVERIFY2(demo.made.exitCode == 0, qPrintable(demo.made.errText()));
        arguments = command == QStringLiteral("xlsx")
            ? report(QStringLiteral("xlsx"), demo) + QStringList{QStringLiteral("--out"), dir.filePath(QStringLiteral("r209.xlsx"))}
            : report(QStringLiteral("pdf"), demo)
                + QStringList{QStringLiteral("--out"), dir.filePath(QStringLiteral("r209.pdf")), QStringLiteral("--png"),
                              dir.filePath(QStringLiteral("paginas"))};
    }
    QProcess process;
    QTemporaryDir runtime;
    process.setProcessEnvironment(withTemporaryFolder(scratch, runtime.path()));
    process.start(toolPath(), arguments);
    QVERIFY(process.waitForStarted());
    // The signal comes once the command has made something in the folder
    // (for the pages, which come before the PDF: once a page is there).
    const QString pages = dir.filePath(QStringLiteral("paginas"));
    const auto making = [&] {
        if (command == QStringLiteral("png"))
            return !QDir(pages).entryList({QStringLiteral("page-*.png")}, QDir::Files).isEmpty();
        // Besides "tmp".
        return (listing(dir.path()) + listing(scratch)).size() > 1;
    };
    while (!making() && process.state() != QProcess::NotRunning)
        process.waitForFinished(1);
    QVERIFY2(process.state() != QProcess::NotRunning, "the command ended before anything could interrupt it");
    const QStringList seen = listing(dir.path());
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + signal);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.startsWith(QStringLiteral("r209: Interrompido")) && err.count(QLatin1Char('\n')) == 1, qPrintable(err));
    QStringList left = listing(dir.path()) + listing(scratch);
    left.removeAll(QStringLiteral("tmp"));
    if (command == QStringLiteral("png")) {
        // The pages written so far stay, each a whole image, and nothing
        // half written beside them; the PDF, after the pages, never began.
        left.removeAll(QStringLiteral("paginas"));
        const QStringList written = listing(pages);
        QVERIFY(!written.isEmpty());
        for (const QString &name : written) {
            QVERIFY2(name.startsWith(QStringLiteral("page-")) && name.endsWith(QStringLiteral(".png")), qPrintable(name));
            QVERIFY2(!QImage(QDir(pages).filePath(name)).isNull(), qPrintable(name));
        }
    }
    QVERIFY2(left.isEmpty(), qPrintable(seen.join(u' ') + QStringLiteral(" -> ") + left.join(u' ')));
}

QTEST_GUILESS_MAIN(OutputFilesTest)
#include "tst_outputfiles.moc"
