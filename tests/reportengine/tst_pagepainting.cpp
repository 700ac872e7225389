/*
 * Checks that a small A4 report comes out right when painted into an image, written as a PDF or
 * saved as numbered PNG files. Each test builds its own report and rows, hands both to a ReportRun
 * and examines the result: pixels through inkIn, PDF text through PdfText, or file names and
 * sizes. Tests that call paintPage lay the run out with layoutAll before taking a page from it,
 * while the file writers receive a fresh run and drive the layout themselves. Expected positions
 * are in millimetres and become pixels through pixelsPerMillimetre.
 */
#include "ErrorMessage.h"
#include "PdfFile.h"
#include "PdfText.h"
#include "TableRowSource.h"

#include "reportengine/definition/DataTextElement.h"
#include "reportengine/definition/LabelElement.h"
#include "reportengine/definition/LineElement.h"
#include "reportengine/definition/Report.h"
#include "reportengine/definition/ShapeElement.h"
#include "reportengine/definition/SystemVariableElement.h"
#include "reportengine/layout/ReportRun.h"
#include "reportengine/painting/PagePainter.h"
#include "reportengine/painting/ReportFileWriter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace r209::engine;
using r209::test::TableRowSource;

namespace {

// An A4 report: a bold title, a rule under it, a grey box, one line per row
// with a traceability text and a weight, the page number at the bottom.
struct PaintedReport
{
    Report report;
    TableRowSource rows{{QStringLiteral("CODE"), QStringLiteral("WEIGHT")}};

    // The pixel checks repeat these coordinates as plain numbers, so moving or resizing an element
    // here means changing them too. The header's 20 mm put the first row 20 mm below the top
    // margin, and each row takes 4 mm. A row count of 0 gives a report without data.
    explicit PaintedReport(int rowCount)
    {
        report.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        report.pageHeader().setHeight(20);
        report.pageHeader().add<LabelElement>(QStringLiteral("title"), QRectF(0, 2, 150, 7),
                                              QStringLiteral("Rastreabilidade Expedição"), TextStyle().withPointSize(16).withBold());
        report.pageHeader().add<LineElement>(QStringLiteral("rule"), QRectF(0, 12, 197.3, 0.3), 0.75);
        report.pageHeader().add<ShapeElement>(QStringLiteral("box"), QRectF(150, 2, 40, 8), ShapeElement::Form::Rectangle,
                                              QColor(238, 238, 238), false);
        report.detail().setHeight(4);
        report.detail().add<DataTextElement>(QStringLiteral("code"), QRectF(0, 0.5, 40, 3.4), QStringLiteral("CODE"));
        // The box spans 60 to 90 mm, so right-aligned text has to end at 90. With the Brazilian
        // locale set above, 1234.5 in this format reads 1.234,500.
        report.detail().add<DataTextElement>(QStringLiteral("weight"), QRectF(60, 0.5, 30, 3.4), QStringLiteral("WEIGHT"),
                                             TextStyle().withAlignment(Qt::AlignRight), QStringLiteral("#,0.000;-#,0.000"));
        report.pageFooter().setHeight(6);
        report.pageFooter().add<SystemVariableElement>(QStringLiteral("page"), QRectF(180, 1, 15, 3.4),
                                                       SystemVariableElement::Variable::PageNumber);
        for (int i = 1; i <= rowCount; ++i)
            rows.append({QString::number(i) + QStringLiteral("-110324øøøø"), 1234.5 * i});
    }
};

// Paints one page as a bitmap of the whole sheet. Paper size and positions are in millimetres, so
// scaling the painter once lets paintPage draw in page units at any resolution. A4 at 96 dpi gives
// 210 / 25.4 * 96 = 793.7, rounded to 794 pixels, by 1123.
QImage paintAt(const LaidOutPage &page, double dpi)
{
    const double scale = pixelsPerMillimetre(dpi);
    QImage image(qRound(page.paperSize.width() * scale), qRound(page.paperSize.height() * scale), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and inkIn counts whatever is not pure white, so the
    // fill has to come before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paintPage(page, painter);
    return image;
}

// Share of non-white pixels in a rectangle given in millimetres.
double inkIn(const QImage &image, const QRectF &mm, double dpi)
{
    // toAlignedRect grows the area outward to whole pixels, so a band thinner than a pixel still
    // covers at least one row. The rectangle must lie inside the image.
    const QRect area = QRectF(mm.topLeft() * pixelsPerMillimetre(dpi), mm.size() * pixelsPerMillimetre(dpi)).toAlignedRect();
    int ink = 0;
    // QRect's bottom() and right() are the last pixels inside the rectangle, hence the <= in both
    // loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Faint antialiased pixels count as much as black ones, so the share tells how far the
            // ink spreads, not how dark it is.
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ++ink;
        }
    }
    return double(ink) / (area.width() * area.height());
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in turn; a slot ending in
// _data supplies the rows for the test of the same name.
class PagePaintingTest : public QObject
{
    Q_OBJECT

private slots:
    void paintsWhereTheLayoutPutThings_data();
    void paintsWhereTheLayoutPutThings();
    void leavesThePainterAsItWas();
    void pdfReadsBackAsTheLaidOutTexts();
    void pdfOfAnEmptyReportHasOneBlankPage();
    void pdfToAnUnwritablePlaceFails();
    void pngsOnePerPageAtTheirResolution();
};

void PagePaintingTest::paintsWhereTheLayoutPutThings_data()
{
    // The same millimetre checks run at both resolutions, so a size or offset fixed in pixels
    // would fail in at least one row.
    QTest::addColumn<double>("dpi");
    QTest::newRow("screen, 96 dpi") << 96.0;
    QTest::newRow("zoomed, 192 dpi") << 192.0;
}

void PagePaintingTest::paintsWhereTheLayoutPutThings()
{
    QFETCH(double, dpi);
    PaintedReport fixture(3);
    ReportRun run(fixture.report, fixture.rows);
    run.layoutAll();
    const QImage image = paintAt(run.page(0), dpi);

    // The page margin in millimetres. Element positions count from the header's corner, so each
    // probe adds it; the rule's width of 197.3 is 210 less two such margins.
    const double margin = 6.35;
    // The rule, 0.75 pt thick, 12 mm under the header's top.
    QVERIFY(inkIn(image, QRectF(margin + 10, margin + 12, 100, 0.2), dpi) > 0.9);
    // The grey box is filled with grey, not black.
    const QPoint inBox = (QPointF(margin + 170, margin + 6) * pixelsPerMillimetre(dpi)).toPoint();
    // The probe is the centre of the box, which spans 150 to 190 mm across and 2 to 10 mm down.
    QCOMPARE(QColor(image.pixel(inBox)), QColor(238, 238, 238));
    // The title has ink; the empty band under the rule has none.
    QVERIFY(inkIn(image, QRectF(margin, margin + 2, 80, 6), dpi) > 0.05);
    // The band from 13 to 19 mm lies between the rule at 12 and the first row at 20. Comparing
    // with exactly 0.0 makes a single tinted pixel fail.
    QCOMPARE(inkIn(image, QRectF(margin, margin + 13, 190, 6), dpi), 0.0);
    // Right-aligned weights end at the box's right edge.
    QVERIFY(inkIn(image, QRectF(margin + 80, margin + 20.5, 9.8, 3), dpi) > 0.02);
    // Starts half a millimetre past the box's edge at 90 and runs 12 mm down, which is the height
    // of the three rows.
    QCOMPARE(inkIn(image, QRectF(margin + 90.5, margin + 20, 10, 12), dpi), 0.0);
}

void PagePaintingTest::leavesThePainterAsItWas()
{
    PaintedReport fixture(1);
    ReportRun run(fixture.report, fixture.rows);
    run.layoutAll();
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    // An offset and a scale other than the defaults, so that a paintPage that reset the painter
    // instead of restoring it would be noticed.
    painter.translate(3, 4);
    painter.scale(0.5, 0.5);
    const QTransform before = painter.worldTransform();
    const QFont font = painter.font();
    paintPage(run.page(0), painter);
    QCOMPARE(painter.worldTransform(), before);
    QCOMPARE(painter.font(), font);
}

void PagePaintingTest::pdfReadsBackAsTheLaidOutTexts()
{
    // 150 rows of 4 mm need 600 mm, more than the 297 mm height of an A4 sheet, so the run has to
    // break into several pages.
    PaintedReport fixture(150);
    ReportRun run(fixture.report, fixture.rows);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    writePdfFile(run, file);
    // The run was not laid out beforehand, so this shows that writing the file took it to its end.
    QVERIFY(run.isFinished());

    const QString text = PdfText::extract(file, PdfText::Layout::Columns);
    QVERIFY(!text.isEmpty());
    const QStringList pages = PdfText::pages(text);
    QCOMPARE(pages.size(), run.pageCount());
    QVERIFY(pages.size() > 1);
    for (int i = 0; i < pages.size(); ++i) {
        QVERIFY(pages[i].contains(QStringLiteral("Rastreabilidade Expedição")));
        // The page number stands in the footer at the right and is the last text on the page, so
        // the trimmed text of the first page ends in 1.
        QVERIFY(pages[i].trimmed().endsWith(QString::number(i + 1)));
    }
    QVERIFY(text.contains(QStringLiteral("1-110324øøøø")));
    QVERIFY(text.contains(QStringLiteral("150-110324øøøø")));
    QVERIFY(text.contains(QStringLiteral("1.234,500")));
    // The last row's weight, 1234.5 * 150 = 185175, with both separators in Brazilian form.
    QVERIFY(text.contains(QStringLiteral("185.175,000")));
}

void PagePaintingTest::pdfOfAnEmptyReportHasOneBlankPage()
{
    PaintedReport fixture(0);
    ReportRun run(fixture.report, fixture.rows);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("empty.pdf"));
    writePdfFile(run, file);
    const QString text = PdfText::extract(file);
    // The extracted text carries one form feed for each page. Without rows the page stays bare:
    // neither the header's title nor the page number may appear.
    QCOMPARE(text.count(QLatin1Char('\f')), 1); // one page
    QVERIFY(text.trimmed().isEmpty());
}

void PagePaintingTest::pdfToAnUnwritablePlaceFails()
{
    PaintedReport fixture(1);
    ReportRun run(fixture.report, fixture.rows);
    const QString error = errorOf([&] { writePdfFile(run, QStringLiteral("/nonexistent-folder/report.pdf")); });
    // The message has to name the path, so that the user can tell which file could not be written.
    QVERIFY2(error.contains(QStringLiteral("/nonexistent-folder/report.pdf")), qPrintable(error));
}

void PagePaintingTest::pngsOnePerPageAtTheirResolution()
{
    PaintedReport fixture(100);
    ReportRun run(fixture.report, fixture.rows);
    QTemporaryDir dir;
    // The folder does not exist yet; writePngs has to create it.
    const QString folder = dir.filePath(QStringLiteral("pages"));
    QVERIFY(ReportFileWriter::writePngs(run, folder, 96));
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), run.pageCount());
    // Numbers start at 1 and are padded to four digits, so sorting by name gives page order.
    QCOMPARE(files.first(), QStringLiteral("page-0001.png"));
    const QImage first(QDir(folder).filePath(files.first()));
    QCOMPARE(first.size(), QSize(794, 1123)); // A4 at 96 dpi
}

int main(int argc, char **argv)
{
    // Fonts and text painting need a QGuiApplication, so it is created before the test object and
    // outlives the run.
    QGuiApplication app(argc, argv);
    PagePaintingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagepainting.moc"
