/*
 * Tests how paintRun carries a run's pages to a paged device and how ReportFileWriter produces PDF
 * and PNG output. The tests build a PagedReport of a known page count, run it through a target or
 * writer, and then read the result back with PdfText, the pdfinfo tool or a directory listing.
 * Three outcomes are told apart: true for a finished job, false when the progress callback stops
 * it, and an error whose text errorOf hands back for checking. Page ranges count from 1, while
 * ReportRun::page counts from 0.
 */
#include "ErrorMessage.h"
#include "PdfFile.h"
#include "PdfText.h"
#include "TableRowSource.h"

#include "reportengine/definition/DataTextElement.h"
#include "reportengine/definition/Report.h"
#include "reportengine/definition/SystemVariableElement.h"
#include "reportengine/layout/ReportRun.h"
#include "reportengine/painting/ImageFileTarget.h"
#include "reportengine/painting/PagedDeviceTarget.h"
#include "reportengine/painting/ReportFileWriter.h"
#include "reportengine/painting/RunPainter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace r209::engine;
using r209::test::TableRowSource;

namespace {

// Forty rows a page, the page number and the print time in the footer.
struct PagedReport
{
    Report report;
    TableRowSource rows{{QStringLiteral("CODE"), QStringLiteral("DAY")}};

    // Page counts in the tests rest on exactly 40 rows fitting a page. Forty rows of 6.9 mm take
    // 276 mm, and with the 6 mm footer 282 of an A4 sheet's 297; a 41st row would make it 288.9
    // and leave too little for the margins. Check this sum before changing a height.
    explicit PagedReport(int pages)
    {
        report.detail().setHeight(6.9);
        report.detail().add<DataTextElement>(QStringLiteral("code"), QRectF(0, 0.5, 60, 3.4), QStringLiteral("CODE"));
        report.detail().add<DataTextElement>(QStringLiteral("day"), QRectF(70, 0.5, 30, 3.4), QStringLiteral("DAY"));
        report.pageFooter().setHeight(6);
        report.pageFooter().add<SystemVariableElement>(QStringLiteral("page"), QRectF(180, 1, 15, 3.4),
                                                       SystemVariableElement::Variable::PageNumber);
        report.pageFooter().add<SystemVariableElement>(QStringLiteral("time"), QRectF(100, 1, 60, 3.4),
                                                       SystemVariableElement::Variable::PrintDateTime);
        // Codes run on across pages, so a page can be known by its first row: page 1 starts with
        // LOTE-1, page 2 with LOTE-41 and page 5 with LOTE-161.
        for (int i = 1; i <= pages * 40; ++i)
            rows.append({QStringLiteral("LOTE-%1").arg(i), QDateTime(QDate(2026, 12, 1), QTime(8, 30))});
    }
};

// A PDF writer whose job cannot go on to a second page, as a printer that
// ran out of paper or was taken offline.
class StuckWriter : public QPdfWriter
{
public:
    using QPdfWriter::QPdfWriter;
    // A job's first page needs no call to newPage, so this device takes one page and fails on the
    // way to the second.
    bool newPage() override { return false; }
};

// Returns what pdfinfo prints about the file, waiting up to a minute for it. The tool must be on
// the PATH; if it cannot be started the result is empty. UTF-8 is asked for explicitly because the
// titles and names checked here have accents.
QString pdfInfo(const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString &file)
{
    return PdfText::pages(PdfText::extract(file)).size();
}

} // namespace

// paintRun: the one path from a run's pages to a printer, PDF writer or
// image files, with every failure of the device reported.
class PaintRunTest : public QObject
{
    Q_OBJECT

private slots:
    void ranges_data();
    void ranges();
    void rangePastTheLastPageTouchesNoDevice();
    void failingDevices_data();
    void failingDevices();
    void cancelledByProgress();
    void imagePages();
    void pagesOfAnEarlierRun();
    void documentInfoComesFromTheReport();
    void noProductKnowledgeByDefault();
};

// Both ends of a range are included, and an end of 0 stands for the last page. On the five-page
// report, 2 to 4 paints three pages, and 4 to 99 is cut to pages 4 and 5.
void PaintRunTest::ranges_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("painted");
    QTest::newRow("all pages") << 1 << 0 << 5;
    QTest::newRow("middle pages") << 2 << 4 << 3;
    QTest::newRow("one page") << 5 << 5 << 1;
    QTest::newRow("end past the last page stops at it") << 4 << 99 << 2;
}

void PaintRunTest::ranges()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, painted);
    PagedReport paged(5);
    ReportRun run(paged.report, paged.rows);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("range.pdf"));
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // With no margins of its own, the writer's drawing area is the whole sheet.
    writer.setPageMargins(QMarginsF());
    writer.setResolution(300);
    PagedDeviceTarget target(writer);
    QVERIFY(paintRun(run, target, {from, to}));
    // The writer is still alive here, so paintRun must have ended the job before returning, or the
    // file could not be read back complete.
    QCOMPARE(pdfPages(file), painted);
    // The file's first page is the range's first page of the run.
    const QString firstRow = run.page(from - 1).texts.constFirst().text;
    QVERIFY(firstRow.startsWith(QStringLiteral("LOTE-")));
    const QString firstPage = PdfText::pages(PdfText::extract(file)).value(0);
    // Compares whole lines rather than searching the text, because LOTE-1 is also the beginning of
    // LOTE-10.
    QVERIFY2(firstPage.split(QLatin1Char('\n')).contains(firstRow), qPrintable(firstRow + QLatin1Char('|') + firstPage));
}

void PaintRunTest::rangePastTheLastPageTouchesNoDevice()
{
    PagedReport paged(3);
    ReportRun run(paged.report, paged.rows);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("none.pdf"));
    {
        // The inner block destroys the target and the writer before the file is looked for, so
        // anything written on closing would be found as well.
        QPdfWriter writer(file);
        PagedDeviceTarget target(writer);
        // Asks for pages 7 to 9 of a three-page report. This is an error and not an empty success,
        // and its message tells how many pages there are.
        const QString error = errorOf([&] { paintRun(run, target, {7, 9}); });
        QVERIFY2(error.contains(QStringLiteral("Nada foi impresso")) && error.contains(QStringLiteral("3 páginas")), qPrintable(error));
    }
    // No empty job: the file was never started.
    QVERIFY(!QFile::exists(file));
}

// Two points of failure. A path in a folder that does not exist stops the job before any page is
// painted; a device that cannot move on stops it after one page.
void PaintRunTest::failingDevices_data()
{
    QTest::addColumn<bool>("stuck");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("painted");
    QTest::newRow("cannot start") << false << "iniciar" << 0;
    QTest::newRow("cannot advance a page") << true << "avançar" << 1;
}

void PaintRunTest::failingDevices()
{
    QFETCH(bool, stuck);
    QFETCH(QString, message);
    QFETCH(int, painted);
    PagedReport paged(3);
    ReportRun run(paged.report, paged.rows);
    QTemporaryDir dir;
    const QString file = stuck ? dir.filePath(QStringLiteral("stuck.pdf")) : dir.filePath(QStringLiteral("no/such/folder/x.pdf"));
    // Both branches become a pointer to QPdfWriter, so the target is used the same way with either
    // device; newPage is virtual and still reaches StuckWriter.
    std::unique_ptr<QPdfWriter> writer = stuck ? std::make_unique<StuckWriter>(file) : std::make_unique<QPdfWriter>(file);
    PagedDeviceTarget target(*writer);
    // Stays 0 when progress is never reported, which is what the row for a job that cannot start
    // expects.
    int done = 0;
    const QString error = errorOf([&] {
        // An empty range means the whole run. Progress arrives once a page is painted, with the
        // number painted so far, so the stuck device leaves 1 here before the error comes.
        paintRun(run, target, {}, [&done](qint64 pages, qint64) {
            done = int(pages);
            return true;
        });
    });
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(done, painted);
}

void PaintRunTest::cancelledByProgress()
{
    PagedReport paged(6);
    ReportRun run(paged.report, paged.rows);
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath(QStringLiteral("cancel.pdf")));
    PagedDeviceTarget target(writer);
    QList<qint64> seen;
    // The callback returns true to go on: 1 < 2 lets the second page be painted, 2 < 2 stops the
    // job. Cancelling is the caller's own choice, so paintRun returns false and raises no error.
    QVERIFY(!paintRun(run, target, {}, [&seen](qint64 painted, qint64) {
        seen.append(painted);
        return painted < 2;
    }));
    // Of six pages, two were painted, and the callback was not asked again after it had said no.
    QCOMPARE(seen, (QList<qint64>{1, 2}));
}

void PaintRunTest::imagePages()
{
    PagedReport paged(3);
    QTemporaryDir dir;
    ReportRun run(paged.report, paged.rows);
    const QString folder = dir.filePath(QStringLiteral("pages"));
    QVERIFY(ReportFileWriter::writePngs(run, folder, 50));
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    QCOMPARE(files, (QStringList{QStringLiteral("page-0001.png"), QStringLiteral("page-0002.png"), QStringLiteral("page-0003.png")}));
    const QImage first(QDir(folder).filePath(files.first()));
    // 210 mm at 50 dots per inch is 413.4, rounded to 413 pixels.
    QCOMPARE(first.width(), qRound(210 * 50 / 25.4));

    // A place that is no folder is refused before any page.
    QFile file(dir.filePath(QStringLiteral("arquivo")));
    // Opening for writing creates an empty regular file, which is then passed where a folder is
    // expected.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    ReportRun refused(paged.report, paged.rows);
    QVERIFY2(errorOf([&] { ReportFileWriter::writePngs(refused, file.fileName(), 50); }).contains(QStringLiteral("não é uma pasta")),
             "a file given as the folder");
}

// Each page is written whole into the folder. A run cancelled half way
// leaves the pages it wrote (each whole) and the rest as they were; a
// complete, shorter run leaves its pages, removes the earlier run's pages
// past its last, and keeps the folder's other files.
void PaintRunTest::pagesOfAnEarlierRun()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pages"));
    // Maps each file name in the folder to its bytes, so two states can be compared as a whole.
    // Hidden files are included, so a leftover temporary file would show up even under a dotted
    // name.
    const auto snapshot = [&folder] {
        QMap<QString, QByteArray> files;
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            QFile file(QDir(folder).filePath(name));
            files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return files;
    };
    PagedReport three(3);
    ReportRun first(three.report, three.rows);
    QVERIFY(ReportFileWriter::writePngs(first, folder, 50));
    QFile notes(QDir(folder).filePath(QStringLiteral("notas.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("anotações") > 0);
    notes.close();
    const QMap<QString, QByteArray> before = snapshot();
    // Three pages and the notes file.
    QCOMPARE(before.size(), 4);

    PagedReport one(1);
    ReportRun cancelled(three.report, three.rows);
    // Written at 72 dpi instead of 50, so a rewritten page differs from the earlier one. The
    // callback gets 1 after the first page, and 1 < 1 is false, which cancels the run there.
    QVERIFY(!ReportFileWriter::writePngs(cancelled, folder, 72, [](qint64 written, qint64) { return written < 1; }));
    QMap<QString, QByteArray> expected = before;
    // Page 1 is taken from the folder as it is now, so the comparison below proves that pages 2
    // and 3 and the notes are byte for byte what they were.
    expected.insert(QStringLiteral("page-0001.png"), snapshot().value(QStringLiteral("page-0001.png")));
    QVERIFY(snapshot() == expected);
    // Needed because the entry was copied from the folder: without this check, a run that wrote
    // nothing at all would pass too.
    QVERIFY(expected.value(QStringLiteral("page-0001.png")) != before.value(QStringLiteral("page-0001.png")));

    ReportRun shorter(one.report, one.rows);
    QVERIFY(ReportFileWriter::writePngs(shorter, folder, 72));
    const QMap<QString, QByteArray> after = snapshot();
    // QMap keeps its keys sorted, so the expected list must be in alphabetical order. Pages 2 and
    // 3 of the earlier run are gone.
    QCOMPARE(after.keys(), (QStringList{QStringLiteral("notas.txt"), QStringLiteral("page-0001.png")}));
    QCOMPARE(after.value(QStringLiteral("notas.txt")), before.value(QStringLiteral("notas.txt")));
    // Nothing beside the folder: no temporary file was left.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("pages")});
}

void PaintRunTest::documentInfoComesFromTheReport()
{
    PagedReport paged(2);
    // A reference into the report, so the values set here are in place before the run is created.
    DocumentInfo &info = paged.report.documentInfo();
    info.title = QStringLiteral("Relatório de Expedição");
    info.author = QStringLiteral("JOÃO");
    info.producer = QStringLiteral("Gerador de Teste");
    const QDateTime printed(QDate(2026, 12, 15), QTime(10, 20, 30));
    // The print time is passed in rather than taken from the clock, so that the PDF's date can be
    // checked against a fixed value.
    ReportRun run(paged.report, paged.rows, printed);
    QTemporaryDir dir;
    // Through a device, as a whole file's temporary file is written.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(ReportFileWriter::writePdf(run, buffer));
    const QString file = dir.filePath(QStringLiteral("info.pdf"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(buffer.data());
    // Closing writes out buffered data; pdfinfo is a separate process and sees just what has
    // reached the file.
    out.close();
    const QString text = pdfInfo(file);
    // The spaces belong to the match: pdfinfo pads its labels so that values start in the same
    // column.
    QVERIFY2(text.contains(QStringLiteral("Title:           Relatório de Expedição")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Author:          JOÃO")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Producer:        Gerador de Teste")), qPrintable(text));
    // Leaves out the weekday and the time zone that pdfinfo prints around this part.
    QVERIFY2(text.contains(QStringLiteral("Dec 15 10:20:30 2026")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Pages:           2")));
}

void PaintRunTest::noProductKnowledgeByDefault()
{
    // A report that says nothing about itself: no title or producer of the
    // engine's own, dates and the print time in the C locale's forms.
    PagedReport paged(1);
    ReportRun run(paged.report, paged.rows, QDateTime(QDate(2026, 12, 15), QTime(10, 20, 30)));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain.pdf"));
    writePdfFile(run, file);
    const QString info = pdfInfo(file);
    QVERIFY2(!info.contains(QStringLiteral("Title:")) && !info.contains(QStringLiteral("Producer:")), qPrintable(info));
    const QString text = PdfText::extract(file);
    QVERIFY2(text.contains(QLocale::c().toString(QDate(2026, 12, 1), QLocale::ShortFormat)), qPrintable(text));
    // The same day in Brazilian form, which would mean that a locale had been applied without the
    // report asking for one.
    QVERIFY2(!text.contains(QStringLiteral("01/12/2026")), qPrintable(text));

    // The owner's locale and print-time format are used as given.
    paged.report.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    paged.report.setPrintDateTimeFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // A new run is made after the settings change, and its output replaces the first PDF under the
    // same name, so the text has to be extracted again.
    ReportRun local(paged.report, paged.rows, QDateTime(QDate(2026, 12, 15), QTime(10, 20, 30)));
    writePdfFile(local, file);
    const QString localText = PdfText::extract(file);
    QVERIFY(localText.contains(QStringLiteral("01/12/2026")));
    QVERIFY(localText.contains(QStringLiteral("15/12/2026 10:20:30")));
}

// The test class is declared in a .cpp file, so its moc output is included at the end, where the
// class is already known.
QTEST_MAIN(PaintRunTest)
#include "tst_paintrun.moc"
