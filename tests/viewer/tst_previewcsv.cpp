/*
 * Compares two ways to the same report output: the command-line tool run as a separate process,
 * and a preview window fed in this process from the same database. For each backend the test takes
 * or creates a demo, lets the tool write a CSV and a workbook, reads the rows through a session
 * and shows them in an AnsweredPreview. It then clicks the save button once per format, with the
 * file name set beforehand. Company and dates must be the same on both sides, or the outputs
 * differ for reasons unrelated to saving.
 */
#include "PreviewFixture.h"
#include "XlsxReader.h"
#include "PdfText.h"
#include "ToolDemo.h"
#include "ToolProcess.h"

#include "erpdb/DemoDatabase.h"
#include "reports/r209/MemoryDataSetRows.h"
#include "reports/r209/R209FormValues.h"
#include "reports/r209/R209Query.h"
#include "reports/r209/R209Report.h"
#include "reports/r209/R209Table.h"
#include "session/ConnectionParams.h"
#include "session/SessionTransaction.h"
#include "session/TGlobal_Library.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <map>
#include <memory>

using namespace r209;
using namespace r209::test;

namespace {

// Returns the tool's standard output as raw bytes, undecoded, so that it can be compared byte for
// byte. The exit code is written without a check, so the pointer must not be null.
QByteArray runTool(const QStringList &arguments, int *exitCode)
{
    // The leading :: selects the shared runTool from the global namespace and not this wrapper.
    const ToolRun run = ::runTool(arguments);
    *exitCode = run.exitCode;
    return run.out;
}

// An unreadable file gives empty bytes, which cannot match the CSV, as that is required to have
// more than 20 lines.
QByteArray contents(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

// The R209 preview on a demo database saves what the command line writes:
// the CSV of r209 rows byte for byte, the workbook of r209 xlsx, and a PDF
// whose author is the logged-on user. The demo is a folder, or a database
// on the server.
class PreviewCsvTest : public QObject
{
    Q_OBJECT

private slots:
    // Every case runs on the embedded database and on the server.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    void initTestCase();
    // Runs before each pass of the test, which relies on the current backend being set by then.
    void init() { FixtureDatabase::takeBackendOfGlobalRow(); }
    void savedFilesMatchTheCommandLine();

private:
    QTemporaryDir m_dir;
    // One demo for each backend, created on first use and kept for the life of the test object.
    std::map<FixtureDatabase::Backend, std::unique_ptr<ToolDemo>> m_demos;
    QDate m_from;
    QDate m_to;
};

void PreviewCsvTest::initTestCase()
{
    const QDate today = QDate::currentDate();
    m_from = r209::DemoDatabase::firstBillingDay(today);
    // The number of days in the month is also its last day, so the range ends with the current
    // month.
    m_to = QDate(today.year(), today.month(), today.daysInMonth());
}

void PreviewCsvTest::savedFilesMatchTheCommandLine()
{
    // A reference into the map, so the demo created below is stored there for later use.
    std::unique_ptr<ToolDemo> &demo = m_demos[FixtureDatabase::currentBackend()];
    if (!demo)
        demo = std::make_unique<ToolDemo>(FixtureDatabase::currentBackend(), QStringList{QStringLiteral("--orders"), QStringLiteral("30")});
    QCOMPARE(demo->made.exitCode, 0);
    QVERIFY(!demo->password.isEmpty());
    // Shared by both runs of the tool, so the CSV and the workbook cover the same rows.
    const QStringList logon{QStringLiteral("--db"), demo->location, QStringLiteral("--user"),
                            QStringLiteral("DEMO"), QStringLiteral("--password"), demo->password, QStringLiteral("--company"),
                            QStringLiteral("1"), QStringLiteral("--from"), m_from.toString(QStringLiteral("dd/MM/yyyy")),
                            QStringLiteral("--to"), m_to.toString(QStringLiteral("dd/MM/yyyy"))};
    int exitCode = -1;
    const QByteArray csv = runTool(QStringList{QStringLiteral("rows")} + logon, &exitCode);
    QCOMPARE(exitCode, 0);
    // Guards against two outputs that agree only because both are nearly empty.
    QVERIFY(csv.count('\n') > 20);
    const QString xlsxByTool = m_dir.filePath(QStringLiteral("tool.xlsx"));
    runTool(QStringList{QStringLiteral("xlsx")} + logon + QStringList{QStringLiteral("--out"), xlsxByTool}, &exitCode);
    QCOMPARE(exitCode, 0);

    // The same rows in the library, as the form reads them.
    TGlobal_Library library;
    DatabaseConnection &connection = library.DBXConnection();
    connection.setParam(ConnectionParams::Database, demo->location);
    connection.setParam(ConnectionParams::UserName, QStringLiteral("DEMO"));
    connection.setParam(ConnectionParams::Password, demo->password);
    library.SetEmpresa(1);
    R209Parameters parameters;
    parameters.codigoEmpresa = 1;
    parameters.dataInicial = m_from;
    parameters.dataFinal = m_to;
    MemoryDataSet dataSet;
    R209SessionServices::Facts facts;
    // The rows and the session facts are read within one transaction run. Both variables are
    // declared outside it, since the report and preview use them after it ends.
    SessionTransaction::run(connection, SessionTransaction::Snapshot::Shared, [&] {
        dataSet = R209Query::open(connection, parameters);
        R209SessionServices::read(connection, facts, true);
    });
    const MemoryDataSetRows rows(dataSet);
    R209FormValues form;
    form.companyCaption = QStringLiteral("( 01) Demo");
    form.initialDateCaption = m_from.toString(QStringLiteral("dd/MM/yyyy"));
    form.finalDateCaption = m_to.toString(QStringLiteral("dd/MM/yyyy"));
    R209Report report(form, R209SessionServices::of(facts));

    // Declared after the report and the rows it points to, so it is destroyed before them.
    AnsweredPreview preview;
    preview.setDocument({R209Table::fileBaseName(m_from, m_to), R209Table::layout(), {}, {}});
    preview.ppViewer1->setReport(&report.ppRelatorio(), &rows);
    QVERIFY(showActive(&preview));

    // The save dialog is answered with this name, so it must be set before the click. Only the
    // extension differs between the three saves, and it decides the format.
    preview.saveAs = m_dir.filePath(QStringLiteral("preview.csv"));
    preview.B_Salvar->click();
    QCOMPARE(contents(preview.saveAs), csv);

    preview.saveAs = m_dir.filePath(QStringLiteral("preview.xlsx"));
    preview.B_Salvar->click();
    QString error;
    const QJsonObject fromPreview = readXlsx(preview.saveAs, &error);
    QVERIFY2(!fromPreview.isEmpty(), qPrintable(error));
    // Only the sheets are compared, not anything else the reader returns about the workbook.
    QCOMPARE(fromPreview[QStringLiteral("sheets")], readXlsx(xlsxByTool)[QStringLiteral("sheets")]);
    const QJsonArray sheet = fromPreview[QStringLiteral("sheets")][0][QStringLiteral("rows")].toArray();
    // One header row comes before the data rows.
    QCOMPARE(sheet.size(), 1 + rows.rowCount());
    QCOMPARE(sheet[0].toArray().size(), 21);
    QCOMPARE(sheet[0].toArray()[0].toArray()[2].toString(), QStringLiteral("Pedido"));
    QCOMPARE(sheet[0].toArray()[19].toArray()[2].toString(), QStringLiteral("Peso Bruto"));
    // Every cell of the first rows: numbers and dates as numbers, text as text.
    for (int row = 0; row < std::min<qsizetype>(rows.rowCount(), 5); ++row) {
        // Sheet row 0 is the header, so data row 0 is found at sheet row 1.
        for (const QJsonValue &value : sheet[row + 1].toArray()) {
            // A cell is read as four parts: its reference, its type (n or s), its value and its
            // number format.
            const QJsonArray cell = value.toArray();
            // 21 columns: A to U.
            const int field = int(cell[0].toString().at(0).unicode() - u'A');
            // The column comes from the first letter of the reference: B2 gives B minus A, field
            // 1. This holds only while the columns have single letters.
            const QVariant expected = rows.value(row, field);
            if (expected.typeId() == QMetaType::QDateTime) {
                QCOMPARE(cell[1].toString(), QStringLiteral("n"));
                QCOMPARE(cell[3].toString(), QStringLiteral("dd/mm/yyyy"));
                // Spreadsheet dates are days since 30 December 1899 with the time as a fraction:
                // noon is 43200000 of 86400000 milliseconds, so it adds 0.5.
                QCOMPARE(cell[2].toDouble(),
                         QDate(1899, 12, 30).daysTo(expected.toDate()) + expected.toDateTime().time().msecsSinceStartOfDay() / 86400000.0);
            } else if (expected.typeId() == QMetaType::QString) {
                QCOMPARE(cell[1].toString(), QStringLiteral("s"));
                QCOMPARE(cell[2].toString(), expected.toString());
            } else {
                // Whatever is neither a date nor text must be stored as a number.
                QCOMPARE(cell[1].toString(), QStringLiteral("n"));
                QCOMPARE(cell[2].toDouble(), expected.toDouble());
            }
        }
    }

    preview.saveAs = m_dir.filePath(QStringLiteral("preview.pdf"));
    preview.B_Salvar->click();
    QProcess pdfinfo;
    // UTF-8 output is requested because the title has accented letters and is decoded as UTF-8
    // below. If pdfinfo cannot be started, the text is empty and the title check fails.
    pdfinfo.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), preview.saveAs});
    pdfinfo.waitForFinished();
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    // The run of spaces is pdfinfo's own column alignment and part of the text to match.
    QVERIFY2(info.contains(QStringLiteral("Title:           R209 - Rastreabilidade Expedição")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Author:          DEMO")), qPrintable(info));
    // Looks for the grand total in the text, so the PDF must have real content and not just the
    // right properties.
    QVERIFY(PdfText::extract(preview.saveAs).contains(QStringLiteral("Total Geral")));
}

QTEST_MAIN(PreviewCsvTest)
#include "tst_previewcsv.moc"
