// The report commands as other programs run them, on the same demo data in
// a folder and on the server: `r209 rows` writes the same bytes, `r209 pdf`
// the same text on the same pages, `r209 xlsx` the same cells. Whoever
// changes one dialect's statements sees here whether the files still agree.
// On the server the same again for every way to it: the streaming hot
// standby and PgBouncer in session and in transaction pool mode give what
// the primary gives, `r209 trace` included.

#include "DemoFixture.h"
#include "PdfText.h"
#include "ToolProcess.h"
#include "XlsxReader.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList logon(const QString &location, const DemoFixture &demo, const QStringList &period)
{
    return QStringList{QStringLiteral("--db"), location, QStringLiteral("--user"), demo.user,
                       QStringLiteral("--password"), DemoFixture::Password}
        + period;
}

// What a reader gets out of the command's output for one backend: the CSV
// itself, the PDF's text or the workbook's cells. Empty on failure, with the
// tool's message in `error`.
QString outputOf(const QString &command, const DemoFixture &demo, const QStringList &period, QString *error,
                 const QString &location = QString())
{
    QTemporaryDir dir;
    // trace writes CSV on stdout, like rows.
    const bool csv = command == QLatin1String("rows") || command == QLatin1String("trace");
    const QString file = dir.filePath(QStringLiteral("r209.") + command);
    QStringList arguments = QStringList{command} + logon(location.isEmpty() ? demo.location : location, demo, period);
    if (!csv)
        arguments << QStringLiteral("--out") << file;
    const ToolRun run = runTool(arguments);
    if (run.exitCode != 0) {
        *error = run.errText();
        return {};
    }
    if (csv)
        return run.outText();
    if (command == QLatin1String("xlsx")) {
        // The cells of every sheet; the properties hold the time of writing.
        const QJsonObject workbook = readXlsx(file, error);
        return QString::fromUtf8(QJsonDocument(workbook[QStringLiteral("sheets")].toArray()).toJson());
    }
    // The header's issue time is the clock's at the run: the one text that
    // may differ between two runs.
    QString text = PdfText::extract(file, PdfText::Layout::Columns);
    static const QRegularExpression issued(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d(:\\d\\d)?"));
    return text.replace(issued, QStringLiteral("<emissão>"));
}

} // namespace

class CommandBackendsTest : public QObject
{
    Q_OBJECT

private slots:
    void sameOutput_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("period");
        const auto day = [](const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); };
        const QStringList history{QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--from"),
                                  day(DemoFixture::FirstDay), QStringLiteral("--to"), day(DemoFixture::Today)};
        const QStringList week{QStringLiteral("--company"), QStringLiteral("2"), QStringLiteral("--from"),
                               day(DemoFixture::Today.addDays(-7)), QStringLiteral("--to"), day(DemoFixture::Today)};
        for (const QString &command : {QStringLiteral("rows"), QStringLiteral("pdf"), QStringLiteral("xlsx")}) {
            QTest::addRow("%s, company 1, whole history", qPrintable(command)) << command << history;
            QTest::addRow("%s, company 2, one week", qPrintable(command)) << command << week;
        }
    }
    void sameOutput()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, period);
        QString error;
        const QString embedded = outputOf(command, DemoFixture::get(FixtureDatabase::Backend::Embedded), period, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString server = outputOf(command, DemoFixture::get(FixtureDatabase::Backend::Server), period, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A report of some size, not two empty ones.
        QVERIFY2(embedded.size() > 2000, qPrintable(embedded));
        if (server != embedded) {
            const QStringList a = embedded.split(QLatin1Char('\n'));
            const QStringList b = server.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
                if (a.value(i) != b.value(i))
                    QFAIL(qPrintable(QStringLiteral("line %1: embedded \"%2\", server \"%3\"").arg(i + 1).arg(a.value(i), b.value(i))));
            }
        }
        QCOMPARE(server, embedded);
    }

    void sameOutputOnEveryRoute_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("period");
        const auto day = [](const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); };
        const QStringList month{QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--from"),
                                day(DemoFixture::Today.addMonths(-1)), QStringLiteral("--to"), day(DemoFixture::Today)};
        const QStringList slaughter{QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--slaughter-from"),
                                    day(DemoFixture::Today.addDays(-40)), QStringLiteral("--slaughter-to"),
                                    day(DemoFixture::Today.addDays(-30))};
        const struct
        {
            FixtureDatabase::Route route;
            const char *name;
        } routes[] = {{FixtureDatabase::Route::Standby, "standby"},
                      {FixtureDatabase::Route::SessionPool, "session pool"},
                      {FixtureDatabase::Route::TransactionPool, "transaction pool"}};
        for (const auto &route : routes) {
            for (const QString &command : {QStringLiteral("rows"), QStringLiteral("pdf"), QStringLiteral("xlsx"), QStringLiteral("trace")})
                QTest::addRow("%s, %s", route.name, qPrintable(command))
                    << int(route.route) << command << (command == QLatin1String("trace") ? slaughter : month);
        }
    }
    void sameOutputOnEveryRoute()
    {
        QFETCH(int, route);
        QFETCH(QString, command);
        QFETCH(QStringList, period);
        const DemoFixture &demo = DemoFixture::get(FixtureDatabase::Backend::Server);
        if (route == int(FixtureDatabase::Route::Standby))
            FixtureDatabase::waitForStandby();
        QString error;
        const QString primary = outputOf(command, demo, period, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString routed =
            outputOf(command, demo, period, &error, FixtureDatabase::routed(demo.location, FixtureDatabase::Route(route)));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(primary.size() > 2000, qPrintable(primary));
        QCOMPARE(routed, primary);
    }
};

QTEST_GUILESS_MAIN(CommandBackendsTest)
#include "tst_commandbackends.moc"
