// The r209 tool whatever the display: a command that opens no window runs
// without one, a command that opens windows refuses with one line when none
// can open (never Qt's abort), and Qt's own messages stay off stderr.

#include "DisplayEnvironment.h"
#include "ToolDemo.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads today's log of the tool below XDG_CONFIG_HOME, as this test process sees that variable.
// The date in the name is six digits, year first. A log that cannot be opened gives an empty
// string, so a caller looking for some text in it simply fails its check.
QString toolLogToday()
{
    QFile log(QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
                  .filePath(QStringLiteral("r209/LogPDV/R209_%1.txt").arg(QDate::currentDate().toString(QStringLiteral("yyMMdd")))));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

} // namespace

class ToolDisplayTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Builds the argument list with the command name first, then the logon, then what that command
    // needs to run unattended: a date range and output file for pdf, the SQL file for pick, and
    // --modeless for everything else.
    QStringList command(const ToolDemo &demo, const QString &name) const
    {
        const QStringList logon{QStringLiteral("--db"), demo.location, QStringLiteral("--user"), demo.user,
                                QStringLiteral("--password"), demo.password};
        if (name == QLatin1String("pdf"))
            return QStringList{name} + logon
                + QStringList{QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--from"), QStringLiteral("01/01/2000"),
                              QStringLiteral("--to"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
                              QStringLiteral("--out"), m_dir.filePath(QStringLiteral("r209.pdf"))};
        if (name == QLatin1String("pick"))
            return QStringList{name} + logon + QStringList{QStringLiteral("--sql"), m_dir.filePath(QStringLiteral("pick.sql"))};
        return QStringList{name} + logon + QStringList{QStringLiteral("--modeless")};
    }

    // One small demo for every case.
    static const ToolDemo &demo()
    {
        // Made on the first call and then kept until the program ends, so the cost of creating the
        // database is paid once.
        static const ToolDemo made(FixtureDatabase::Backend::Embedded, {QStringLiteral("--orders"), QStringLiteral("20")});
        return made;
    }

private slots:
    void initTestCase()
    {
        // The file is closed when this function returns, which flushes the query to disk before a
        // pick row has the tool read it.
        QFile sql(m_dir.filePath(QStringLiteral("pick.sql")));
        QVERIFY(sql.open(QIODevice::WriteOnly));
        QVERIFY(sql.write("SELECT codigo_empresa FROM zovek_fis.empresa") > 0);
    }

    void display_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("refusal");
        // This list and the refusals below are matched by index: a display added here needs its
        // message at the same position there.
        const QList<QPair<const char *, QStringList>> displays{
            {"no display at all", NoDisplayAtAll},
            {"X display nobody serves", NoDisplayAtAll + QStringList{QStringLiteral("DISPLAY=:4242")}},
            {"platform not installed", NoDisplayAtAll + QStringList{QStringLiteral("QT_QPA_PLATFORM=bogus")}},
            {"Wayland display only", NoDisplayAtAll + QStringList{QStringLiteral("WAYLAND_DISPLAY=wayland-42")}},
        };
        const QStringList refusals{QStringLiteral("defina DISPLAY ou QT_QPA_PLATFORM."),
                                   QStringLiteral("o servidor gráfico de DISPLAY=:4242 não responde."),
                                   QStringLiteral("a plataforma gráfica \"bogus\" não está instalada."),
                                   QStringLiteral("DISPLAY não está definida.")};
        for (qsizetype i = 0; i < displays.size(); ++i) {
            // An empty refusal means the command must succeed. That is what pdf must do on each of
            // the four displays, while open and pick must refuse.
            QTest::addRow("pdf, %s", displays[i].first) << QStringLiteral("pdf") << displays[i].second << QString();
            QTest::addRow("open, %s", displays[i].first) << QStringLiteral("open") << displays[i].second << refusals[i];
            QTest::addRow("pick, %s", displays[i].first) << QStringLiteral("pick") << displays[i].second << refusals[i];
        }
        // The counterpart to the refusals: with a platform that needs no screen, open must run to
        // a normal end.
        QTest::newRow("open, offscreen") << QStringLiteral("open") << QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen")}
                                         << QString();
    }
    void display()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, environment);
        QFETCH(QString, refusal);
        QVERIFY2(demo().made.exitCode == 0, qPrintable(demo().made.errText()));
        // Several rows write to this same path, so a PDF left by an earlier row would let the size
        // check below pass without a new file.
        QFile::remove(m_dir.filePath(QStringLiteral("r209.pdf")));

        const ToolRun run = runTool(command(demo(), name), 120000, environmentWith(environment));
        if (refusal.isEmpty()) {
            QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
            // Success alone is not enough, since a Qt warning on stderr would leave the exit code
            // at 0.
            QCOMPARE(run.errText(), QString());
            if (name == QLatin1String("pdf"))
                QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("r209.pdf"))).size() > 1000);
            return;
        }
        // A process brought down by Qt's abort would not end with exit code 1, so this separates a
        // refusal from a crash.
        QCOMPARE(run.exitCode, 1);
        // Exactly one newline together with the prefix means one line and nothing from Qt around
        // it.
        QVERIFY2(run.errText().startsWith(QStringLiteral("r209: ")) && run.errText().count(QLatin1Char('\n')) == 1,
                 qPrintable(run.errText()));
        QVERIFY2(run.errText().contains(QStringLiteral("Nenhuma tela disponível: ") + refusal), qPrintable(run.errText()));
    }

    // Qt's note about a missing runtime folder goes to the tool's log.
    void qtMessagesGoToTheLog()
    {
        // The empty variable gives Qt a reason to complain in a command that otherwise succeeds.
        const ToolRun run = runTool(command(demo(), QStringLiteral("pdf")), 120000,
                                    environmentWith({QStringLiteral("XDG_RUNTIME_DIR=")}));
        QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
        QCOMPARE(run.errText(), QString());
        // Together with the empty stderr above, this shows that the message was redirected and not
        // just dropped.
        QVERIFY2(toolLogToday().contains(QStringLiteral("XDG_RUNTIME_DIR")), qPrintable(toolLogToday()));
    }
};

// The guiless main creates a QCoreApplication, so the test itself needs no display; only the tool
// it starts meets the display settings.
QTEST_GUILESS_MAIN(ToolDisplayTest)
#include "tst_tooldisplay.moc"
