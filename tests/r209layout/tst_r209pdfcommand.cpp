/*
 * Runs the r209 tool as a separate process and judges it by its exit code, its output and the
 * files it leaves. The first step creates a demo database in a temporary folder and keeps the
 * password and period that the later pdf and rows calls pass on. The PDFs are read back as text,
 * and the grand total is checked against the rows the tool prints as CSV. The failure cases expect
 * a non-zero exit code and a single line that starts with the tool's name.
 */
#include "PdfText.h"
#include "ToolProcess.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// RFC 4180 fields of one CSV record (no line breaks inside fields here).
QStringList csvFields(const QString &line)
{
    // Goes through the line once, with quoted telling whether a comma separates or belongs to the
    // text. For example, a,"b,""c""" gives the two fields a and b,"c".
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // The doubled quote has to be tested before the single one, otherwise its first half
            // would end the field. The extra step skips the second half.
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it and is added here, so "a," gives two fields and an
    // empty line gives one empty field.
    fields.append(field);
    return fields;
}

} // namespace

// r209 pdf as other tools call it: a demo database, the PDF read back, and
// the one-line failures.
class R209PdfCommandTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other tests and skips them if it fails, so they can rely
    // on the database, password and period being there.
    void initTestCase();
    void wholeReportOfTheDemoDatabase();
    void pagesAsPngs();
    void unknownOrderGivesOneBlankPage();
    void unwritableOutputFails();
    void failures_data();
    void failures();

private:
    QStringList connection() const;

    // Holds the demo database and the PDFs and pictures written by the tests, and is removed with
    // the test object.
    QTemporaryDir m_dir;
    QString m_password;
    QString m_from;
    QString m_to;
};

void R209PdfCommandTest::initTestCase()
{
    const QString folder = m_dir.filePath(QStringLiteral("db"));
    const ToolRun demo = runTool({QStringLiteral("db"), QStringLiteral("demo"), folder, QStringLiteral("--orders"), QStringLiteral("40")});
    QVERIFY2(demo.exitCode == 0, qPrintable(demo.errText()));
    // The password is read from the settings file after the demo command has run, so
    // XDG_CONFIG_HOME has to name the same folder for the tool and for this test.
    const QSettings settings(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("r209/r209.ini")),
                             QSettings::IniFormat);
    m_password = settings.value(QStringLiteral("demo/password")).toString();
    QVERIFY(!m_password.isEmpty());
    // The demo bills orders over this month and the two before it.
    const QDate today = QDate::currentDate();
    // Starts from day 1, so that going back two months cannot meet a day the month lacks. On
    // 15/03/2024 the period is 01/01/2024 to 31/03/2024.
    m_from = QDate(today.year(), today.month(), 1).addMonths(-2).toString(QStringLiteral("dd/MM/yyyy"));
    m_to = QDate(today.year(), today.month(), today.daysInMonth()).toString(QStringLiteral("dd/MM/yyyy"));
}

// The arguments shared by pdf and rows, so both commands read the same company and period and
// their totals can be compared.
QStringList R209PdfCommandTest::connection() const
{
    return {QStringLiteral("--db"), m_dir.filePath(QStringLiteral("db")), QStringLiteral("--user"), QStringLiteral("DEMO"),
            QStringLiteral("--password"), m_password, QStringLiteral("--company"), QStringLiteral("1"),
            QStringLiteral("--from"), m_from, QStringLiteral("--to"), m_to};
}

// Runs without an order number, which the report shows as order 0 for all of them, and has to fill
// more than one page.
void R209PdfCommandTest::wholeReportOfTheDemoDatabase()
{
    const QString pdf = m_dir.filePath(QStringLiteral("all.pdf"));
    const ToolRun result = runTool(QStringList{QStringLiteral("pdf")} + connection() + QStringList{QStringLiteral("--out"), pdf});
    QVERIFY2(result.exitCode == 0, qPrintable(result.errText()));

    const QString text = PdfText::extract(pdf, PdfText::Layout::Columns);
    const QStringList pages = PdfText::pages(text);
    QVERIFY(pages.size() > 1);
    QVERIFY(result.outText().contains(QString::number(pages.size())));
    QVERIFY(QRegularExpression(QStringLiteral("Empresa: \\( 01\\) \\S")).match(text).hasMatch());
    QVERIFY(text.contains(QStringLiteral("Período: %1 à %2").arg(m_from, m_to)));
    QVERIFY(text.contains(QStringLiteral("Romaneio: 0 - < Todos >")));
    QVERIFY(text.contains(QStringLiteral("øøøø")));
    QVERIFY(text.contains(QStringLiteral("DEMO")));

    // The grand total's volumes are the sum of the query's rows.
    const ToolRun rows = runTool(QStringList{QStringLiteral("rows")} + connection());
    QVERIFY2(rows.exitCode == 0, qPrintable(rows.errText()));
    // The records end with CR and LF. Taking the header off the list for the column search also
    // keeps it out of the sum.
    QStringList lines = rows.outText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The column is found by its title, not by its place. A missing title gives -1, for which
    // value() returns an empty text that counts as 0.
    const int quantity = int(csvFields(lines.takeFirst()).indexOf(QStringLiteral("QUANTIDADE")));
    double volumes = 0;
    for (const QString &line : lines)
        volumes += csvFields(line).value(quantity).toDouble();
    const QRegularExpressionMatch grand = QRegularExpression(QStringLiteral("Total Geral\\s+(\\S+)")).match(text);
    QVERIFY(grand.hasMatch());
    // The report writes numbers the Brazilian way, so 1.234,5 has to be read as 1234.5, while the
    // CSV values are read with a decimal point.
    QCOMPARE(QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(grand.captured(1)), volumes);
}

// With a new page per order the order's total line is left out of the report, and the folder has
// to hold as many pictures as the PDF has pages.
void R209PdfCommandTest::pagesAsPngs()
{
    const QString pdf = m_dir.filePath(QStringLiteral("png.pdf"));
    const QString folder = m_dir.filePath(QStringLiteral("pages"));
    const ToolRun result = runTool(QStringList{QStringLiteral("pdf")} + connection()
                                      + QStringList{QStringLiteral("--new-page-per-order"), QStringLiteral("--out"), pdf,
                                                    QStringLiteral("--png"), folder});
    QVERIFY2(result.exitCode == 0, qPrintable(result.errText()));
    const QString text = PdfText::extract(pdf);
    QVERIFY(!text.contains(QStringLiteral("Total Pedido")));
    const QStringList pngs = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files);
    QCOMPARE(pngs.size(), PdfText::pages(text).size());
}

void R209PdfCommandTest::unknownOrderGivesOneBlankPage()
{
    const QString pdf = m_dir.filePath(QStringLiteral("none.pdf"));
    const ToolRun result = runTool(QStringList{QStringLiteral("pdf")} + connection()
                                      + QStringList{QStringLiteral("--order"), QStringLiteral("999999999"), QStringLiteral("--out"), pdf});
    QVERIFY2(result.exitCode == 0, qPrintable(result.errText()));
    const QString text = PdfText::extract(pdf);
    // A form feed ends a page in the extracted text, so one of them means one page. An order
    // without rows is a success, not an error.
    QCOMPARE(text.count(QLatin1Char('\f')), 1);
    QVERIFY(text.trimmed().isEmpty());
}

void R209PdfCommandTest::unwritableOutputFails()
{
    const ToolRun result = runTool(QStringList{QStringLiteral("pdf")} + connection()
                                      + QStringList{QStringLiteral("--out"), QStringLiteral("/nonexistent-folder/r209.pdf")});
    QVERIFY(result.exitCode != 0);
    // Trimming removes the line break at the end, so any that is left would mean a second line.
    QCOMPARE(result.errText().trimmed().count(QLatin1Char('\n')), 0);
    QVERIFY2(result.errText().startsWith(QStringLiteral("r209: ")) && result.errText().contains(QStringLiteral("/nonexistent-folder/r209.pdf")),
             qPrintable(result.errText()));
}

void R209PdfCommandTest::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // The database folder does not exist, so a message about an argument shows that the arguments
    // are checked before the database is opened.
    const QStringList base{QStringLiteral("--db"), QStringLiteral("/nonexistent"), QStringLiteral("--user"), QStringLiteral("U"),
                           QStringLiteral("--password"), QStringLiteral("P"), QStringLiteral("--company"), QStringLiteral("1")};
    QTest::newRow("no output file") << base + QStringList{QStringLiteral("--from"), QStringLiteral("01/03/2024"), QStringLiteral("--to"), QStringLiteral("05/03/2024")}
                                    << "--out";
    QTest::newRow("not a date") << base + QStringList{QStringLiteral("--from"), QStringLiteral("32/03/2024"), QStringLiteral("--to"), QStringLiteral("05/03/2024"), QStringLiteral("--out"), QStringLiteral("x.pdf")}
                                << "32/03/2024";
    QTest::newRow("period backwards") << base + QStringList{QStringLiteral("--from"), QStringLiteral("06/03/2024"), QStringLiteral("--to"), QStringLiteral("05/03/2024"), QStringLiteral("--out"), QStringLiteral("x.pdf")}
                                      << "Data Final";
    // The period is missing here too, but the unknown option is what has to be reported.
    QTest::newRow("unknown option") << base + QStringList{QStringLiteral("--colour"), QStringLiteral("--out"), QStringLiteral("x.pdf")}
                                    << "--colour";
}

void R209PdfCommandTest::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const ToolRun result = runTool(QStringList{QStringLiteral("pdf")} + arguments);
    QVERIFY(result.exitCode != 0);
    QVERIFY2(result.errText().contains(message), qPrintable(result.errText()));
    QCOMPARE(result.errText().trimmed().count(QLatin1Char('\n')), 0);
    QVERIFY(result.errText().startsWith(QStringLiteral("r209: ")));
}

// The test itself shows no widgets, so a core application without a display is enough.
QTEST_GUILESS_MAIN(R209PdfCommandTest)
#include "tst_r209pdfcommand.moc"
