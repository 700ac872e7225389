/*
 * Builds the report in process from a handful of fixture rows, writes it to a PDF in a temporary
 * folder and checks the text read back from that file. Most cases go through writeAndRead and then
 * compare whole lines, so captions, number formats and column order are tested together. The last
 * case draws the same laid-out pages a second time through a QPainter and expects the same words
 * from both files.
 */
#include "R209Fixture.h"

#include "reportengine/layout/ReportRun.h"
#include "reportengine/painting/PagePainter.h"
#include "reportengine/painting/ReportFileWriter.h"
#include "PdfFile.h"
#include "PdfText.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using r209::engine::ReportFileWriter;
using r209::engine::ReportRun;

namespace {

// Two orders: order 1 with two products of SIF 100 (three and one rows),
// order 2 with one product of SIF 200.
R209Rows twoOrders()
{
    R209Rows rows;
    // Rows 10, 20 and 30 share one product, so their volumes add to 60; with 1500 and 7 from the
    // rows below, the grand total is 1567.
    for (int i = 1; i <= 3; ++i)
        rows.add({1, QStringLiteral("100"), 1001, 10.0 * i, 100.5 * i, 110.25 * i});
    rows.add({1, QStringLiteral("100"), 1002, 1500, 12345.678, 13000});
    rows.add({2, QStringLiteral("200"), 1001, 7, 70, 77});
    return rows;
}

// Without `pages` the count is dropped. It is taken after the write, so it can be compared with
// the pages found in the file.
QString writeAndRead(R209Fixture &fixture, const R209Rows &rows, const QTemporaryDir &dir, int *pages = nullptr)
{
    ReportRun run(fixture.report.ppRelatorio(), rows);
    const QString file = dir.filePath(QStringLiteral("r209.pdf"));
    writePdfFile(run, file);
    if (pages)
        *pages = run.pageCount();
    return PdfText::extract(file, PdfText::Layout::Columns);
}

// The line of the layout text holding `caption`, blanks squeezed.
QString lineWith(const QString &text, const QString &caption)
{
    // The first match wins: a caption repeated on several rows or pages gives its topmost line.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.contains(caption))
            return line.simplified();
    }
    // A missing caption gives a null string, which makes the caller's comparison fail instead of
    // stopping here.
    return {};
}

// Makes two extractions comparable when their text runs come out in a different order. Repeated
// words are kept, so a text drawn once too often or too seldom still shows.
QStringList sortedWords(const QString &text)
{
    QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    words.sort();
    return words;
}

} // namespace

class R209PdfTest : public QObject
{
    Q_OBJECT

private slots:
    void headerAndFooterReadBack();
    void productLinesAndTotalsReadBack();
    void newPagePerOrder_data();
    void newPagePerOrder();
    void noRowsGiveOneBlankPage();
    void painterPathShowsTheSameTexts();
};

void R209PdfTest::headerAndFooterReadBack()
{
    R209Fixture fixture;
    fixture.form.manifest = 57;
    fixture.form.manifestTyped = QStringLiteral("57");
    QTemporaryDir dir;
    const QString text = writeAndRead(fixture, twoOrders(), dir);
    QVERIFY(!text.isEmpty());
    QVERIFY(text.contains(QStringLiteral("Rastreabilidade Expedição")));
    QCOMPARE(lineWith(text, QStringLiteral("Empresa:")), QStringLiteral("Empresa: ( 01) Frigorífico Teste"));
    QCOMPARE(lineWith(text, QStringLiteral("Período:")), QStringLiteral("Período: 05/03/2024 à 05/03/2024"));
    QCOMPARE(lineWith(text, QStringLiteral("Romaneio:")), QStringLiteral("Romaneio: 57"));
    QVERIFY(lineWith(text, QStringLiteral("Pedido:")).startsWith(QStringLiteral("Pedido: 0 - < Todos >")));
    QVERIFY(lineWith(text, QStringLiteral("Pedido:")).endsWith(QStringLiteral("R209")));
    // The print time differs on each run, so only its shape is matched; the number after Pag. is 1
    // because lineWith returns the first page's footer.
    const QString footer = lineWith(text, QStringLiteral("R209 Sistemas"));
    QVERIFY2(QRegularExpression(QStringLiteral("^R209 Sistemas ZOVEK Emissão: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d Pag\\.: 1$"))
                 .match(footer).hasMatch(),
             qPrintable(footer));
}

void R209PdfTest::productLinesAndTotalsReadBack()
{
    R209Fixture fixture;
    QTemporaryDir dir;
    const QString text = writeAndRead(fixture, twoOrders(), dir);
    QCOMPARE(lineWith(text, QStringLiteral("Descrição")),
             QStringLiteral("SIF Produto Descrição Data Abate Validade Prod./Embalagem Rastreabilidade Volumes Peso Líquido Peso Bruto"));
    // This is the first of the three rows (i = 1): 10 volumes, 100.5 net and 110.25 gross, written
    // with a decimal comma and three decimals.
    QCOMPARE(lineWith(text, QStringLiteral("CORTE BOVINO")),
             QStringLiteral("100 1001 CORTE BOVINO 01/03/2024 30/05/2024 02/03/2024 1234010324øøøø 10 100,500 110,250"));
    QVERIFY(text.contains(QStringLiteral("1.500")));
    QVERIFY(text.contains(QStringLiteral("12.345,678")));
    // Net weight is 603 + 12345.678 + 70 = 13018.678, gross weight 661.5 + 13000 + 77 = 13738.5.
    QCOMPARE(lineWith(text, QStringLiteral("Total Geral")), QStringLiteral("Total Geral 1.567 13.018,678 13.738,500"));
    // Product 1001 occurs in both orders and is totalled in each, so two product codes give three
    // product totals.
    QCOMPARE(text.count(QStringLiteral("Total Produto")), 3);
    QCOMPARE(text.count(QStringLiteral("Total SIF")), 2);
    QCOMPARE(text.count(QStringLiteral("Total Pedido")), 2);
}

void R209PdfTest::newPagePerOrder_data()
{
    QTest::addColumn<bool>("newPage");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("orderTotals");
    QTest::newRow("a page per order, no order totals") << true << 2 << 0;
    QTest::newRow("orders follow each other") << false << 1 << 2;
}

void R209PdfTest::newPagePerOrder()
{
    QFETCH(bool, newPage);
    R209Fixture fixture;
    fixture.form.newPage = newPage;
    QTemporaryDir dir;
    int laidOut = 0;
    const QString text = writeAndRead(fixture, twoOrders(), dir, &laidOut);
    QTEST(int(PdfText::pages(text).size()), "pages");
    // The engine's own count must agree with the file, not just with the expected number in the
    // data row.
    QCOMPARE(int(PdfText::pages(text).size()), laidOut);
    QTEST(int(text.count(QStringLiteral("Total Pedido"))), "orderTotals");
    QCOMPARE(text.count(QStringLiteral("Total Geral")), 1);
}

void R209PdfTest::noRowsGiveOneBlankPage()
{
    R209Fixture fixture;
    QTemporaryDir dir;
    const QString text = writeAndRead(fixture, R209Rows(), dir);
    // The extracted text carries one form feed per page, so an empty report still has to produce a
    // page.
    QCOMPARE(text.count(QLatin1Char('\f')), 1);
    QVERIFY(text.trimmed().isEmpty());
}

void R209PdfTest::painterPathShowsTheSameTexts()
{
    R209Fixture fixture;
    const R209Rows rows = twoOrders();
    QTemporaryDir dir;
    ReportRun run(fixture.report.ppRelatorio(), rows);
    // The pages must exist before the loop below asks for pageCount() and page(i).
    run.layoutAll();
    writePdfFile(run, dir.filePath(QStringLiteral("direct.pdf")));

    const QString painted = dir.filePath(QStringLiteral("painted.pdf"));
    QPdfWriter writer(painted);
    // Zero margins put the painter's origin at the paper's corner. It is set before the painter
    // opens, so the first page already has this size.
    writer.setPageLayout(QPageLayout(QPageSize(run.pageSizeMm(), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    const double scale = r209::engine::pixelsPerMillimetre(writer.resolution());
    for (int i = 0; i < run.pageCount(); ++i) {
        // Opening the painter starts page one; calling newPage() for it too would leave a blank
        // page in front.
        if (i > 0)
            writer.newPage();
        // scale() multiplies into the current transform, so without the reset the second page
        // would be scaled twice.
        painter.resetTransform();
        painter.scale(scale, scale);
        r209::engine::paintPage(run.page(i), painter);
    }
    // Ending the painter completes the PDF, which has to happen before the text is extracted.
    painter.end();

    QCOMPARE(sortedWords(PdfText::extract(painted)), sortedWords(PdfText::extract(dir.filePath(QStringLiteral("direct.pdf")))));
}

int main(int argc, char **argv)
{
    // Painting text needs Qt's font system, so the application object has to exist before any case
    // runs.
    QGuiApplication app(argc, argv);
    R209PdfTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_r209pdf.moc"
