// The r209 tool's numbers, dates and logon options: one rule for every
// command, and exactly one clear line on stderr for a value it refuses,
// before anything is opened.

#include "ToolProcess.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = ToolRun;

// A command's arguments with `option` set to `value` (added when absent).
QStringList with(QStringList arguments, const QString &option, const QString &value)
{
    // The value is taken to be the element right after its option. For `rows` the list has
    // `--company` at index 7 and "1" at index 8, so a new company replaces index 8. `open` has no
    // `--company`, indexOf gives -1, and the pair goes at the end. An option passed here must not
    // be the last element of the list.
    const qsizetype at = arguments.indexOf(option);
    if (at >= 0)
        arguments[at + 1] = value;
    else
        arguments << option << value;
    return arguments;
}

} // namespace

// Every row is one run of the program with a command line that is good but for one thing, judged
// by exit code, stdout and stderr alone. The temporary folder only lends its path: the tests
// create nothing in it.
class TestCommandLine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives a complete argument list for one command, so that the one value a test changes is the
    // reason for the refusal. Any name other than `rows` and `pdf` gets the list for `open`, which
    // has a library but neither company nor period.
    QStringList command(const QString &name) const
    {
        const QStringList logon{QStringLiteral("--db"), m_dir.filePath(QStringLiteral("nenhum")), QStringLiteral("--user"),
                                QStringLiteral("U"), QStringLiteral("--password"), QStringLiteral("P")};
        const QStringList report{QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--from"),
                                 QStringLiteral("01/03/2026"), QStringLiteral("--to"), QStringLiteral("31/03/2026")};
        if (name == QStringLiteral("rows"))
            return QStringList{name} + logon + report;
        if (name == QStringLiteral("pdf"))
            return QStringList{name} + logon + report
                + QStringList{QStringLiteral("--out"), m_dir.filePath(QStringLiteral("r.pdf"))};
        return QStringList{name} + logon + QStringList{QStringLiteral("--library"), m_dir.filePath(QStringLiteral("x.so"))};
    }

private slots:
    void refusedValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value");
        // `rows` and `pdf` get eleven rows each and `open` the first four, 26 runs in all.
        for (const QString &name : {QStringLiteral("rows"), QStringLiteral("pdf"), QStringLiteral("open")}) {
            const QByteArray n = name.toUtf8();
            QTest::addRow("%s: fractional company", n.constData()) << name << QStringLiteral("--company") << QStringLiteral("1.5");
            QTest::addRow("%s: negative company", n.constData()) << name << QStringLiteral("--company") << QStringLiteral("-1");
            // The largest signed 32-bit number is 2147483647; this is one more.
            QTest::addRow("%s: company beyond 2^31", n.constData()) << name << QStringLiteral("--company") << QStringLiteral("2147483648");
            // A floating-point parser would read this as 1000, so the row shows that only plain
            // digits pass.
            QTest::addRow("%s: company with an exponent", n.constData()) << name << QStringLiteral("--company") << QStringLiteral("1e3");
            if (name == QStringLiteral("open"))
                continue;
            QTest::addRow("%s: negative manifest", n.constData()) << name << QStringLiteral("--manifest") << QStringLiteral("-10");
            QTest::addRow("%s: fractional order", n.constData()) << name << QStringLiteral("--order") << QStringLiteral("100.5");
            QTest::addRow("%s: negative order", n.constData()) << name << QStringLiteral("--order") << QStringLiteral("-100");
            QTest::addRow("%s: negative year", n.constData()) << name << QStringLiteral("--from") << QStringLiteral("01/03/-2026");
            QTest::addRow("%s: year 0", n.constData()) << name << QStringLiteral("--to") << QStringLiteral("31/03/0000");
            QTest::addRow("%s: short year", n.constData()) << name << QStringLiteral("--to") << QStringLiteral("31/03/26");
            // Well formed, but February 2026 ends on the 28th: the calendar has to be checked, not
            // just the pattern.
            QTest::addRow("%s: no such day", n.constData()) << name << QStringLiteral("--from") << QStringLiteral("30/02/2026");
        }
    }
    void refusedValues()
    {
        QFETCH(QString, name);
        QFETCH(QString, option);
        QFETCH(QString, value);
        const Run run = runTool(with(command(name), option, value));
        QCOMPARE(run.exitCode, 1);
        // `rows` writes its CSV on stdout, so a refused run must not have started any output.
        QVERIFY(run.out.isEmpty());
        // Both halves are needed: the count alone would accept a text that goes on after its line
        // break, the ending alone several lines.
        QVERIFY2(run.errText().endsWith(QLatin1Char('\n')) && run.errText().count(QLatin1Char('\n')) == 1, qPrintable(run.errText()));
        // The message has to name the option and repeat the value as typed, such as `--company`
        // and `1.5`. A complaint about the database, which does not exist either, would not pass.
        QVERIFY2(run.errText().contains(option) && run.errText().contains(value), qPrintable(run.errText()));
    }

    void savedLogonWithATypedOne_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        for (const QString &name : {QStringLiteral("rows"), QStringLiteral("pdf"), QStringLiteral("open")}) {
            QTest::addRow("%s --user", qPrintable(name)) << name << QStringLiteral("--user");
            QTest::addRow("%s --password", qPrintable(name)) << name << QStringLiteral("--password");
        }
    }
    void savedLogonWithATypedOne()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QStringList arguments = command(name);
        // Keep only the typed option asked for, then add the saved logon.
        const QString other = typed == QStringLiteral("--user") ? QStringLiteral("--password") : QStringLiteral("--user");
        // Takes out the option together with its value. command() puts both logon options in every
        // list, so indexOf finds the other one. With `--user` asked for, `--password P` goes and
        // `--user U` stays beside `--saved-logon`.
        arguments.remove(arguments.indexOf(other), 2);
        arguments << QStringLiteral("--saved-logon");
        const Run run = runTool(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errText().count(QLatin1Char('\n')) == 1 && run.errText().contains(QStringLiteral("--saved-logon")), qPrintable(run.errText()));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
