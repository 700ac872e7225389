// Arguments as the file system and the terminal see them: a folder whose
// name is not UTF-8 (Latin-1, say) is the folder read and written, never
// one with a look-alike name, and control characters typed in an argument
// come back escaped in the one error line, never acting on the terminal.

#include "ToolProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <dirent.h>
#include <ftw.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the tool with arguments passed byte for byte, as a shell passes
// them: QProcess would encode QStrings, and no QString holds these bytes.
ToolRun runWithBytes(const QList<QByteArray> &arguments)
{
    QByteArray program = QFile::encodeName(toolPath());
    QList<QByteArray> all{program};
    all += arguments;
    QProcess process;
    // Made before the start: the child may share the parent's memory until
    // it execs (Qt starts it with vfork semantics), so it must not allocate.
    std::vector<char *> argv;
    for (QByteArray &argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    process.setChildProcessModifier([&argv, &program] {
        ::execv(program.constData(), argv.data());
        ::_exit(127);
    });
    process.start(toolPath(), {});
    ToolRun run;
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The names in a folder, as the bytes the file system holds.
QList<QByteArray> namesIn(const QByteArray &folder)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Removes a folder and everything in it by their bytes (QDir, which
// decodes names, would miss those that are not UTF-8).
void removeTree(const QByteArray &folder)
{
    ::nftw(
        folder.constData(), [](const char *path, const struct stat *, int, FTW *) { return ::remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// A temporary folder removed by its bytes.
struct ByteTemporaryDir
{
    QTemporaryDir dir;
    QByteArray path() const { return QFile::encodeName(dir.path()); }
    ~ByteTemporaryDir() { removeTree(path()); }
};

bool oneLineFailure(const ToolRun &run)
{
    return run.exitCode == 1 && run.err.startsWith("r209: ") && run.err.endsWith('\n') && run.err.count('\n') == 1;
}

QString demoPassword()
{
    const QSettings settings(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("r209/r209.ini")),
                             QSettings::IniFormat);
    return settings.value(QStringLiteral("demo/password")).toString();
}

// The password of the demo made first: later demos get passwords of their own.
QByteArray firstDemoPassword()
{
    static const QByteArray password = demoPassword().toUtf8();
    return password;
}

QList<QByteArray> reportArguments(const QByteArray &command, const QByteArray &folder)
{
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toUtf8();
    return {command, "--db", folder, "--user", "DEMO", "--password", firstDemoPassword(), "--company", "1",
            "--from", today, "--to", today};
}

} // namespace

class ArgumentBytesTest : public QObject
{
    Q_OBJECT

    ByteTemporaryDir m_dir;
    // "café" in Latin-1: one byte E9, which is no UTF-8.
    QByteArray m_latin1;
    QByteArray m_database;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.dir.isValid());
        m_latin1 = m_dir.path() + "/caf\xe9";
        QVERIFY(::mkdir(m_latin1.constData(), 0700) == 0);
        // A demo database inside the Latin-1 folder, made through it.
        m_database = m_latin1 + "/banco";
        const ToolRun made = runWithBytes({"db", "demo", m_database, "--orders", "20"});
        QVERIFY2(made.exitCode == 0, made.err.constData());
        QCOMPARE(namesIn(m_latin1), QList<QByteArray>{"banco"});
        QCOMPARE(namesIn(m_database).size(), 7);
        QVERIFY(!firstDemoPassword().isEmpty());
        // Nothing under a look-alike name beside it.
        QCOMPARE(namesIn(m_dir.path()), QList<QByteArray>{"caf\xe9"});
    }

    void databaseFolderNamedInLatin1_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::newRow("inside a Latin-1 folder") << QByteArray("banco");
        QTest::newRow("the database folder itself") << QByteArray("bancos/pre\xe7os");
    }
    void databaseFolderNamedInLatin1()
    {
        QFETCH(QByteArray, folder);
        QByteArray path = m_database;
        if (folder != "banco") {
            // The same files under a folder whose own name is Latin-1.
            const QByteArray parent = m_dir.path() + "/bancos";
            path = m_dir.path() + '/' + folder;
            QVERIFY(::mkdir(parent.constData(), 0700) == 0 || errno == EEXIST);
            QVERIFY(::mkdir(path.constData(), 0700) == 0 || errno == EEXIST);
            for (const QByteArray &name : namesIn(m_database))
                QVERIFY(::link((m_database + '/' + name).constData(), (path + '/' + name).constData()) == 0 || errno == EEXIST);
        }
        const ToolRun rows = runWithBytes(reportArguments("rows", path));
        QVERIFY2(rows.exitCode == 0, rows.err.constData());
        QVERIFY(!rows.out.isEmpty());
    }

    void outputInLatin1Folder_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("pdf") << QByteArray("pdf");
        QTest::newRow("xlsx") << QByteArray("xlsx");
    }
    void outputInLatin1Folder()
    {
        QFETCH(QByteArray, command);
        const QByteArray folder = m_dir.path() + "/sa\xed" "das-" + command;
        QVERIFY(::mkdir(folder.constData(), 0700) == 0);
        const QByteArray name = "relatório." + command;
        QList<QByteArray> arguments = reportArguments(command, m_database);
        arguments << "--out" << folder + '/' + name;
        const ToolRun run = runWithBytes(arguments);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(namesIn(folder), QList<QByteArray>{name});
        struct stat info{};
        QVERIFY(::stat((folder + '/' + name).constData(), &info) == 0 && info.st_size > 0);
        // What the tool says it wrote is the path typed, its odd byte shown as such.
        QVERIFY2(run.out.contains("sa\\xEDdas-" + command + "/" + name), run.out.constData());
    }

    // A name still to be made whose bytes are not UTF-8 is made under that
    // very name; a command that fails leaves nothing behind.
    void newNameNotUtf8_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("option");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("pdf --out") << QByteArray("pdf") << QByteArray("--out") << QByteArray("sa\xed" "da.pdf") << true;
        QTest::newRow("xlsx --out") << QByteArray("xlsx") << QByteArray("--out") << QByteArray("sa\xed" "da.xlsx") << true;
        QTest::newRow("db demo DIR") << QByteArray("db demo") << QByteArray() << QByteArray("pre\xe7os") << true;
        QTest::newRow("pdf --out over an earlier file") << QByteArray("pdf") << QByteArray("--out")
                                                        << QByteArray("anterior-sa\xed" "da.pdf") << true;
        QTest::newRow("pdf --out, wrong password") << QByteArray("pdf") << QByteArray("--out") << QByteArray("sa\xed" "da.pdf")
                                                   << false;
    }
    void newNameNotUtf8()
    {
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, option);
        QFETCH(QByteArray, name);
        QFETCH(bool, succeeds);
        ByteTemporaryDir out;
        const QByteArray target = out.path() + '/' + name;
        QList<QByteArray> arguments;
        if (option.isEmpty()) {
            arguments = QList<QByteArray>(command.split(' ')) << target << "--orders" << "5";
        } else {
            arguments = reportArguments(command, m_database) << option << target;
            if (!succeeds)
                arguments[arguments.indexOf("--password") + 1] = "errada";
        }
        // An earlier file of that name: replaced by the new one, or kept as
        // it was when the command fails.
        const QByteArray earlier("earlier report");
        if (name.startsWith("anterior") || !succeeds) {
            QFile file;
            QVERIFY(file.open(::fdopen(::open(target.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600), "w"),
                              QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
            QVERIFY(file.write(earlier) == earlier.size());
        }
        const ToolRun run = runWithBytes(arguments);
        const auto contents = [&target] {
            QFile file;
            if (!file.open(::fdopen(::open(target.constData(), O_RDONLY | O_CLOEXEC), "r"), QIODevice::ReadOnly,
                           QFileDevice::AutoCloseHandle))
                return QByteArray();
            return file.readAll();
        };
        if (!succeeds) {
            QVERIFY2(oneLineFailure(run), run.err.constData());
            QCOMPARE(namesIn(out.path()), QList<QByteArray>{name});
            QCOMPARE(contents(), earlier);
            return;
        }
        QVERIFY2(run.exitCode == 0, run.err.constData());
        if (name.startsWith("anterior"))
            QVERIFY(contents().startsWith("%PDF"));
        QCOMPARE(namesIn(out.path()), QList<QByteArray>{name});
        if (option.isEmpty())
            QCOMPARE(namesIn(target).size(), 7);
        struct stat info{};
        QVERIFY(::stat(target.constData(), &info) == 0 && info.st_size > 0);
        QVERIFY2(!run.out.contains("/proc/") && !run.out.contains(".r209-"), run.out.constData());
    }

    // A password is never shown, also when refused for its bytes.
    void passwordNotUtf8Refused()
    {
        QList<QByteArray> arguments = reportArguments("rows", m_database);
        arguments[arguments.indexOf("--password") + 1] = "segr\xe9" "do";
        const ToolRun run = runWithBytes(arguments);
        QVERIFY2(oneLineFailure(run), run.err.constData());
        QVERIFY2(run.err.contains("senha") && !run.err.contains("segr"), run.err.constData());
    }

    // Control characters typed in an argument reach the error line escaped.
    void controlCharactersEscaped_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("escape sequence in a number")
            << QList<QByteArray>{"db", "demo", "x", "--orders", "1\x1b[2J"} << QByteArray("1\\x1B[2J");
        QTest::newRow("carriage return in a folder")
            << QList<QByteArray>{"rows", "--db", "/nenhum\rr209: ok", "--user", "U", "--password", "P", "--company",
                                 "1", "--from", "01/01/2026", "--to", "01/01/2026"}
            << QByteArray("/nenhum\\x0Dr209: ok");
        QTest::newRow("backspace and bell in an option")
            << QList<QByteArray>{"rows", "--x\b\b\a"} << QByteArray("--x\\x08\\x08\\x07");
        QTest::newRow("C1 control and a right-to-left override")
            << QList<QByteArray>{"db", "demo", "x", "--seed", "7\xc2\x9b" "31m\xe2\x80\xae"}
            << QByteArray("7\\x9B31m\\u{202E}");
    }
    void controlCharactersEscaped()
    {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(QByteArray, shown);
        const ToolRun run = runWithBytes(arguments);
        QVERIFY2(oneLineFailure(run), run.err.constData());
        QVERIFY2(run.err.contains(shown), run.err.constData());
        for (const char control : {'\x1b', '\r', '\b', '\a'})
            QVERIFY2(!run.err.contains(control), run.err.toHex().constData());
        QVERIFY(!run.err.contains("\xc2\x9b") && !run.err.contains("\xe2\x80\xae"));
    }
};

QTEST_GUILESS_MAIN(ArgumentBytesTest)
#include "tst_argumentbytes.moc"
