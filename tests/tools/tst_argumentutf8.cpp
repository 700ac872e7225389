// Arguments that are not UTF-8 (a path, user or lot code in Latin-1) are
// refused by one line before anything is read or written, and control
// characters typed in an argument come back escaped in the one error line,
// never acting on the terminal.

#include "ToolProcess.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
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

// Every file and folder under `folder` with its size.
QStringList listing(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        entries.append(entry.filePath() + QLatin1Char(' ') + QString::number(entry.size()));
    }
    entries.sort();
    return entries;
}

bool oneLineFailure(const ToolRun &run)
{
    return run.exitCode == 1 && run.err.startsWith("r209: ") && run.err.endsWith('\n') && run.err.count('\n') == 1;
}

} // namespace

class ArgumentUtf8Test : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QByteArray m_database;
    QByteArray m_password;

    QByteArray path(const QByteArray &name) const { return QFile::encodeName(m_dir.path()) + '/' + name; }

    // `command` on the demo database, logged on: with every argument UTF-8
    // it runs (and pdf writes its file).
    QList<QByteArray> onDatabase(const QByteArray &command) const
    {
        const QByteArray today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toUtf8();
        return {command, "--db", m_database, "--user", "DEMO", "--password", m_password, "--company", "1",
                "--from", today, "--to", today};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_database = path("banco");
        const ToolRun made = runWithBytes({"db", "demo", m_database, "--orders", "5"});
        QVERIFY2(made.exitCode == 0, made.err.constData());
        const QSettings settings(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("r209/r209.ini")),
                                 QSettings::IniFormat);
        m_password = settings.value(QStringLiteral("demo/password")).toString().toUtf8();
        QVERIFY(!m_password.isEmpty());
    }

    void notUtf8Refused_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<QByteArray>("err");
        const auto with = [](QList<QByteArray> arguments, const QByteArray &option, const QByteArray &value) {
            arguments[arguments.indexOf(option) + 1] = value;
            return arguments;
        };
        const QByteArray notUtf8 = "r209: Argumento que não está em UTF-8: ";
        const QByteArray hint = " (use um texto em UTF-8).\n";
        const QByteArray folder = path("pre\xe7os");
        const QByteArray shownFolder = path("pre\\xE7os");
        QTest::newRow("--db, a Latin-1 folder") << with(onDatabase("rows"), "--db", folder) << notUtf8 + shownFolder + hint;
        QTest::newRow("db demo, a Latin-1 folder") << QList<QByteArray>{"db", "demo", folder, "--orders", "5"}
                                                   << notUtf8 + shownFolder + hint;
        QTest::newRow("--out, a Latin-1 file") << onDatabase("pdf") + QList<QByteArray>{"--out", path("sa\xed" "da.pdf")}
                                               << notUtf8 + path("sa\\xEDda.pdf") + hint;
        QTest::newRow("--user, a Latin-1 name") << with(onDatabase("rows"), "--user", "JOS\xc9") << notUtf8 + "JOS\\xC9" + hint;
        QTest::newRow("--user, an escape sequence beside a Latin-1 byte")
            << with(onDatabase("rows"), "--user", "\x1b[2J\xe9") << notUtf8 + "\\x1B[2J\\xE9" + hint;
        QTest::newRow("--lot, a Latin-1 code") << onDatabase("trace") + QList<QByteArray>{"--lot", "2179\xf8\xf8"}
                                               << notUtf8 + "2179\\xF8\\xF8" + hint;
        // Secrets are refused without being repeated.
        QTest::newRow("--password, Latin-1") << with(onDatabase("rows"), "--password", "segr\xe9" "do")
                                             << QByteArray("r209: A senha não está em UTF-8.\n");
        QTest::newRow("--db, a server's text with a Latin-1 password")
            << with(onDatabase("rows"), "--db", "postgresql://ana:segr\xe9" "do@localhost/erp")
            << QByteArray("r209: O texto de conexão do servidor não está em UTF-8.\n");
    }
    void notUtf8Refused()
    {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(QByteArray, err);
        const QStringList before = listing(m_dir.path());
        const ToolRun run = runWithBytes(arguments);
        QCOMPARE(run.err, err);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(listing(m_dir.path()), before);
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

QTEST_GUILESS_MAIN(ArgumentUtf8Test)
#include "tst_argumentutf8.moc"
