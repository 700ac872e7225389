/*
 * Lays out the R209 report from hand-made rows and checks the texts and shapes that land on its
 * pages. A case sets the form values in an R209Fixture, adds rows in the query's order, builds a
 * ReportRun from the report and the rows, and calls layoutAll() before it reads any page. The
 * helpers find values by position, as texts on the same baseline as a caption, so they also prove
 * that values stand on the right line. Positions are in millimetres.
 */
#include "R209Fixture.h"

#include "reportengine/layout/ReportRun.h"
#include "reports/r209/R209Captions.h"
#include "PageTexts.h"

#include <QGuiApplication>
#include <QTest>

using r209::engine::LaidOutPage;
using r209::engine::PageShape;
using r209::engine::PageText;
using r209::engine::ReportRun;

namespace {

// Expected positions are measured from the printable area, so this is added to each of them. The
// top margin is the same, and positions() uses it for both directions.
constexpr double LeftMargin = 6.35;
// In this locale the point groups thousands and the comma starts the decimals: 1.234 is a whole
// number, 5.678,125 has three decimals.
const QLocale Brazil(QLocale::Portuguese, QLocale::Brazil);

// The texts printed to the right of each `caption` on its line: the three
// sums of a totals band.
QList<QStringList> totalsOf(const ReportRun &run, const QString &caption)
{
    // One entry per printed caption, in page order, so the number of entries is also the number of
    // totals bands.
    QList<QStringList> lines;
    for (int i = 0; i < run.pageCount(); ++i) {
        const LaidOutPage &page = run.page(i);
        for (const PageText &label : page.texts) {
            if (label.text != caption)
                continue;
            QStringList sums;
            for (const PageText &text : page.texts) {
                // The strict comparison leaves out the caption itself. The sums keep the order in
                // which the page holds them, which the tests expect to be quantity, net, gross.
                if (text.baseline == label.baseline && text.x > label.x)
                    sums.append(text.text);
            }
            lines.append(sums);
        }
    }
    return lines;
}

// Reads a printed sum back into a number. A text that does not parse gives 0 and a warning, so the
// cause shows up in the log beside the failed comparison.
double number(const QString &text)
{
    bool ok = false;
    const double value = Brazil.toDouble(text, &ok);
    if (!ok)
        qWarning("not a number: %s", qPrintable(text));
    return value;
}

// Counts a page once, however often the text stands on it.
int pagesWith(const ReportRun &run, const QString &text)
{
    int pages = 0;
    for (int i = 0; i < run.pageCount(); ++i)
        pages += PageTexts::find(run.page(i), text) ? 1 : 0;
    return pages;
}

// The page index counts from 0, and -1 means that the text is on no page.
int firstPageWith(const ReportRun &run, const QString &text)
{
    for (int i = 0; i < run.pageCount(); ++i) {
        if (PageTexts::find(run.page(i), text))
            return i;
    }
    return -1;
}

// `count` lines of one product in `order`, values 1, 2, 3 … (net ×10, gross ×11).
void addProductLines(R209Rows &rows, double order, const QString &sif, double product, int count)
{
    // The quantities add up to count × (count + 1) / 2: four lines give 10, with 100 net and 110
    // gross. All lines fall into one group, so only the first is numbered 1.
    for (int i = 1; i <= count; ++i)
        rows.add({order, sif, product, double(i), 10.0 * i, 11.0 * i});
}

// The value on the first line of the order's box: the text right of the box's
// "Pedido" label, on its line.
QString orderNumberInBox(const LaidOutPage &page)
{
    // The box is split at 178.3 mm, labels to the left and values to the right. Left edges count
    // as inside and right edges do not, so no text can be both label and value.
    const float boxLeft = float(LeftMargin + 159.3);
    const float valueLeft = float(LeftMargin + 178.3);
    const float boxRight = float(LeftMargin + 197.1);
    for (const PageText &label : page.texts) {
        if (label.text != QStringLiteral("Pedido") || label.x < boxLeft || label.x >= valueLeft)
            continue;
        for (const PageText &value : page.texts) {
            if (value.baseline == label.baseline && value.x >= valueLeft && value.x < boxRight)
                return value.text;
        }
    }
    return QString();
}

} // namespace

// Each case builds its own fixture and rows, so the cases share nothing and can run alone or in
// any order.
class R209LayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void headerCaptions_data();
    void headerCaptions();
    void companyListText_data();
    void companyListText();
    void fixedTextsOfEveryPage();
    void userCaptionReplacesTheDesignCaption();
    void logoIsFetchedOncePerForm();
    void logoThatFailsLeavesTheImageEmpty();
    void productColumnsOnlyOnTheFirstRowOfTheirGroup();
    void totalsPerProductSifOrderAndReport();
    void emptyWeightsAddNothing();
    void newPagePerOrder_data();
    void newPagePerOrder();
    void orderHeaderRepeatsOnEachFurtherPage();
    void orderThatDoesNotFitMovesToTheNextPage();
    void longDescriptionStretchesItsLine();
    void customerTextBreaksAtCarriageReturn();
    void orderBlockDatesPrintTheirDayInsideTheBox();
    void positions_data();
    void positions();
    void noRowsGiveOneBlankPage();
};

// The number decides between one and all, while the typed text is what gets printed. That is why
// order 1234 is expected as 1.234, with the point the user typed.
void R209LayoutTest::headerCaptions_data()
{
    QTest::addColumn<double>("manifest");
    QTest::addColumn<QString>("manifestTyped");
    QTest::addColumn<double>("order");
    QTest::addColumn<QString>("orderTyped");
    QTest::addColumn<QString>("finalDateCaption");
    QTest::addColumn<QString>("romaneio");
    QTest::addColumn<QString>("pedido");
    QTest::addColumn<QString>("periodo");

    const QString all = QStringLiteral("0 - < Todos >");
    QTest::newRow("both zero: all") << 0.0 << "0" << 0.0 << "0" << "05/03/2024" << all << all << "05/03/2024 à 05/03/2024";
    QTest::newRow("manifest typed 57") << 57.0 << "57" << 0.0 << "0" << "05/03/2024" << "57" << all << "05/03/2024 à 05/03/2024";
    QTest::newRow("order as typed") << 0.0 << "0" << 1234.0 << "1.234" << "31/03/2024" << all << "1.234" << "05/03/2024 à 31/03/2024";
    // The filter counts as set only above zero, so -3 and -1 must print the text for all and not
    // the typed number.
    QTest::newRow("negative means all") << -3.0 << "-3" << -1.0 << "-1" << "05/03/2024" << all << all << "05/03/2024 à 05/03/2024";
}

void R209LayoutTest::headerCaptions()
{
    QFETCH(double, manifest);
    QFETCH(QString, manifestTyped);
    QFETCH(double, order);
    QFETCH(QString, orderTyped);
    QFETCH(QString, finalDateCaption);
    R209Fixture fixture;
    // The fixture's report already exists at this point, so these values only count because the
    // report looks at the form when it is laid out.
    fixture.form.manifest = manifest;
    fixture.form.manifestTyped = manifestTyped;
    fixture.form.order = order;
    fixture.form.orderTyped = orderTyped;
    fixture.form.finalDateCaption = finalDateCaption;
    R209Rows rows;
    addProductLines(rows, 1, QStringLiteral("100"), 1001, 1);
    ReportRun run(fixture.report.ppRelatorio(), rows);
    run.layoutAll();

    const LaidOutPage &page = run.page(0);
    // Each caption sits on the line of its label, from 21.4 mm.
    const auto captionAfter = [&](const QString &label) {
        // A missing label or an empty place beside it gives an empty text, which then fails the
        // comparison instead of crashing.
        const PageText *found = PageTexts::find(page, label);
        for (const PageText &text : page.texts) {
            if (found && text.baseline == found->baseline && qAbs(text.x - (LeftMargin + 21.4)) < 0.01)
                return text.text;
        }
        return QString();
    };
    QTEST(captionAfter(QStringLiteral("Romaneio:")), "romaneio");
    // The colon matters: the order's box has a label of the same word without it.
    QTEST(captionAfter(QStringLiteral("Pedido:")), "pedido");
    QTEST(captionAfter(QStringLiteral("Período:")), "periodo");
    QCOMPARE(captionAfter(QStringLiteral("Empresa:")), QStringLiteral("( 01) Frigorífico Teste"));
}

// The code is written with at least two digits in a field of fixed width, so that the names line
// up in the list.
void R209LayoutTest::companyListText_data()
{
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one digit gets a leading zero") << qint64(1) << "( 01) Frigorífico X";
    QTest::newRow("two digits") << qint64(42) << "( 42) Frigorífico X";
    // 100 needs a third digit that the field lacks, so it is filled with number signs rather than
    // cut to a wrong code.
    QTest::newRow("three digits do not fit") << qint64(100) << "(###) Frigorífico X";
}

void R209LayoutTest::companyListText()
{
    QFETCH(qint64, code);
    QTEST(r209::R209Captions::company(code, QStringLiteral("Frigorífico X")), "expected");
}

void R209LayoutTest::fixedTextsOfEveryPage()
{
    R209Fixture fixture;
    R209Rows rows;
    // At 3.7 mm a line, 150 lines need 555 mm, more than two page bodies of 240.4 mm, so there are
    // further pages to check besides the first.
    addProductLines(rows, 1, QStringLiteral("100"), 1001, 150);
    ReportRun run(fixture.report.ppRelatorio(), rows);
    run.layoutAll();
    // With a single page the loop below would say nothing about repeating the fixed texts.
    QVERIFY(run.pageCount() >= 2);
    const QStringList fixed{QStringLiteral("Rastreabilidade Expedição"), QStringLiteral("R209"), QStringLiteral("Empresa:"),
                            QStringLiteral("Período:"), QStringLiteral("Romaneio:"), QStringLiteral("Pedido:"),
                            QStringLiteral("R209 Sistemas"), QStringLiteral("Emissão:"), QStringLiteral("Pag.:")};
    for (int i = 0; i < run.pageCount(); ++i) {
        for (const QString &text : fixed)
            QVERIFY2(PageTexts::find(run.page(i), text), qPrintable(QStringLiteral("%1 on page %2").arg(text).arg(i + 1)));
        // The page number is the last text laid out on its page, and it counts from 1 while the
        // index counts from 0.
        QCOMPARE(run.page(i).texts.last().text, QString::number(i + 1));
    }
}

void R209LayoutTest::userCaptionReplacesTheDesignCaption()
{
    R209Fixture fixture;
    R209Rows rows;
    addProductLines(rows, 1, QStringLiteral("100"), 1001, 2);
    ReportRun run(fixture.report.ppRelatorio(), rows);
    run.layoutAll();
    // The name comes from the session service usuarioBanco. It has to take the place of the
    // caption in the design, not stand beside it.
    QVERIFY(PageTexts::find(run.page(0), QStringLiteral("ZOVEK")));
    QVERIFY(!PageTexts::find(run.page(0), QStringLiteral("Usuário:")));
}

void R209LayoutTest::logoIsFetchedOncePerForm()
{
    R209Fixture fixture;
    R209Rows rows;
    addProductLines(rows, 1, QStringLiteral("100"), 1001, 2);
    // Two runs share one report. Each must show the image on its own page, while the counter in
    // the fixture shows that the second took the kept copy.
    for (int runs = 1; runs <= 2; ++runs) {
        ReportRun run(fixture.report.ppRelatorio(), rows);
        run.layoutAll();
        const LaidOutPage &page = run.page(0);
        const auto image = std::find_if(page.shapes.cbegin(), page.shapes.cend(),
                                        [](const PageShape &shape) { return shape.kind == PageShape::Kind::Image; });
        QVERIFY(image != page.shapes.cend());
        // Stretched to its box, without keeping the picture's proportions.
        QCOMPARE(QRectF(image->x, image->y, image->width, image->height).toRect(),
                 QRectF(LeftMargin + 3.2, LeftMargin + 1.1, 37.3, 16.7).toRect());
        // The shape carries only an index into the images of the page's resources. A red pixel
        // proves that the index leads to the fixture's logo.
        QCOMPARE(page.resources->images.at(image->image).pixelColor(0, 0), QColor(Qt::red));
    }
    QCOMPARE(fixture.logoFetches, 1);
    QVERIFY(fixture.report.logoLoaded());
}

void R209LayoutTest::logoThatFailsLeavesTheImageEmpty()
{
    R209Fixture fixture;
    // The service now throws, and the report has to catch it: a missing logo must not stop the
    // printing.
    fixture.logoFails = true;
    R209Rows rows;
    addProductLines(rows, 1, QStringLiteral("100"), 1001, 2);
    ReportRun run(fixture.report.ppRelatorio(), rows);
    run.layoutAll();
    for (const PageShape &shape : run.page(0).shapes)
        QVERIFY(shape.kind != PageShape::Kind::Image);
    // The grand total comes last, so finding it shows that the layout went on to the end.
    QVERIFY(PageTexts::find(run.page(0), QStringLiteral("Total Geral")));
    // Not tried again on the next run.
    ReportRun again(fixture.report.ppRelatorio(), rows);
    again.layoutAll();
    // The fixture counts before it throws, so 1 means that the failed fetch itself was remembered.
    QCOMPARE(fixture.logoFetches, 1);
}

// Three rows of one group: the product's columns print once, while slaughter date and traceability
// print on all three. The sums must still include the rows whose product columns stay blank, 1 + 2
// + 3 = 6.
void R209LayoutTest::productColumnsOnlyOnTheFirstRowOfTheirGroup()
{
    R209Fixture fixture;
    R209Rows rows;
    addProductLines(rows, 1, QStringLiteral("100"), 1001, 3);
    ReportRun run(fixture.report.ppRelatorio(), rows);
    run.layoutAll();
    const LaidOutPage &page = run.page(0);
    QCOMPARE(PageTexts::count(page, QStringLiteral("CORTE BOVINO")), 1);
    QCOMPARE(PageTexts::count(page, QStringLiteral("1001")), 1);
    QCOMPARE(PageTexts::count(page, QStringLiteral("100")), 1);
    QCOMPARE(PageTexts::count(page, QStringLiteral("01/03/2024")), 3);
    QCOMPARE(PageTexts::count(page, QStringLiteral("1234010324øøøø")), 3);
    // The product columns print on the line of the row numbered 1.
    QCOMPARE(PageTexts::find(page, QStringLiteral("CORTE BOVINO"))->baseline,
             PageTexts::find(page, QStringLiteral("01/03/2024"))->baseline);
    QCOMPARE(totalsOf(run, QStringLiteral("Total Produto")),
             (QList<QStringList>{{QStringLiteral("6"), QStringLiteral("60,000"), QStringLiteral("66,000")}}));
}

// The groups are nested, and the rows test this by repeating keys: product 1001 appears under two
// SIFs and SIF 100 under two orders. A total that watched only its own key, and not the ones above
// it, could run on across the change.
void R209LayoutTest::totalsPerProductSifOrderAndReport()
{
    R209Fixture fixture;
    R209Rows rows;
    addProductLines(rows, 1, QStringLiteral("100"), 1001, 2); // 3   30  33
    addProductLines(rows, 1, QStringLiteral("100"), 1002, 1); // 1   10  11
    addProductLines(rows, 1, QStringLiteral("200"), 1001, 3); // 6   60  66
    addProductLines(rows, 2, QStringLiteral("100"), 1003, 4); // 10 100 110
    // Large enough to show the thousands point, and with decimals to show the three places of the
    // weights. The quantity prints without decimals.
    rows.add({2, QStringLiteral("100"), 1004, 1234.0, 5678.125, 6000.5});
    ReportRun run(fixture.report.ppRelatorio(), rows);
    run.layoutAll();

    const auto line = [](const char *quantity, const char *net, const char *gross) {
        return QStringList{QString::fromUtf8(quantity), QString::fromUtf8(net), QString::fromUtf8(gross)};
    };
    QCOMPARE(totalsOf(run, QStringLiteral("Total Produto")),
             (QList<QStringList>{line("3", "30,000", "33,000"), line("1", "10,000", "11,000"), line("6", "60,000", "66,000"),
                                 line("10", "100,000", "110,000"), line("1.234", "5.678,125", "6.000,500")}));
    // The first SIF joins two products, 3 + 1 = 4. The last joins 10 + 1234 = 1244, and order 2
    // repeats that sum because it has no other SIF.
    QCOMPARE(totalsOf(run, QStringLiteral("Total SIF")),
             (QList<QStringList>{line("4", "40,000", "44,000"), line("6", "60,000", "66,000"),
                                 line("1.244", "5.778,125", "6.110,500")}));
    const QList<QStringList> orders = totalsOf(run, QStringLiteral("Total Pedido"));
    QCOMPARE(orders, (QList<QStringList>{line("10", "100,000", "110,000"), line("1.244", "5.778,125", "6.110,500")}));
    const QList<QStringList> grand = totalsOf(run, QStringLiteral("Total Geral"));
    QCOMPARE(grand.size(), 1);
    // The grand total is compared with the sum of the printed order totals, not with a fixed text:
    // 10 + 1244 = 1254 pieces, 5878.125 net and 6220.5 gross.
    for (int column = 0; column < 3; ++column)
        QCOMPARE(number(grand[0][column]), number(orders[0][column]) + number(orders[1][column]));
}

// The second row has no gross weight. It still counts in quantity and net, 2 + 3 and 20 + 30,
// while the gross total stays at the 25.5 of the first row instead of turning empty.
void R209LayoutTest::emptyWeightsAddNothing()
{
    R209Fixture fixture;
    R209Rows rows;
    rows.add({1, QStringLiteral("100"), 1001, 2, 20.0, 25.5});
    rows.add({1, QStringLiteral("100"), 1001, 3, 30.0, QVariant()});
    ReportRun run(fixture.report.ppRelatorio(), rows);
    run.layoutAll();
    QCOMPARE(totalsOf(run, QStringLiteral("Total Geral")),
             (QList<QStringList>{{QStringLiteral("5"), QStringLiteral("50,000"), QStringLiteral("25,500")}}));
}

// The check box changes two things at once: where an order starts, and whether its total is
// printed. Both rows use the same three orders, so only the setting can make the difference.
void R209LayoutTest::newPagePerOrder_data()
{
    QTest::addColumn<bool>("newPage");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("orderTotals");
    QTest::newRow("check box on: a page per order, no order totals") << true << 3 << 0;
    QTest::newRow("check box off: orders follow, each with its total") << false << 1 << 3;
}

void R209LayoutTest::newPagePerOrder()
{
    QFETCH(bool, newPage);
    R209Fixture fixture;
    fixture.form.newPage = newPage;
    R209Rows rows;
    // Each order has the quantities 1 and 2, so the three together give 9, 90 and 99 whatever the
    // page breaks do.
    for (double order : {1.0, 2.0, 3.0})
        addProductLines(rows, order, QStringLiteral("100"), 1001, 2);
    ReportRun run(fixture.report.ppRelatorio(), rows);
    run.layoutAll();
    QTEST(run.pageCount(), "pages");
    QTEST(int(totalsOf(run, QStringLiteral("Total Pedido")).size()), "orderTotals");
    QCOMPARE(totalsOf(run, QStringLiteral("Total Produto")).size(), qsizetype(3));
    QCOMPARE(totalsOf(run, QStringLiteral("Total SIF")).size(), qsizetype(3));
    QCOMPARE(totalsOf(run, QStringLiteral("Total Geral")),
             (QList<QStringList>{{QStringLiteral("9"), QStringLiteral("90,000"), QStringLiteral("99,000")}}));
    if (newPage) {
        // One label per page means one order header per page, so no order shares a page or runs on
        // to another.
        for (int i = 0; i < run.pageCount(); ++i)
            QCOMPARE(PageTexts::count(run.page(i), QStringLiteral("CNPJ")), 1);
    }
}

void R209LayoutTest::orderHeaderRepeatsOnEachFurtherPage()
{
    R209Fixture fixture;
    R209Rows rows;
    addProductLines(rows, 7, QStringLiteral("100"), 1001, 80);
    addProductLines(rows, 7, QStringLiteral("100"), 1002, 80);
    ReportRun run(fixture.report.ppRelatorio(), rows);
    run.layoutAll();
    QVERIFY(run.pageCount() >= 3);
    for (int i = 0; i < run.pageCount(); ++i) {
        const LaidOutPage &page = run.page(i);
        QCOMPARE(PageTexts::count(page, QStringLiteral("Inscrição Estadual")), 1);
        QCOMPARE(PageTexts::count(page, QStringLiteral("Peso Líquido")), 1);
        // The repeated header must print its values again and not just its labels, so the number
        // in the box is read on every page.
        QCOMPARE(orderNumberInBox(page), QStringLiteral("7"));
        QVERIFY(PageTexts::find(page, QStringLiteral("1 - CLIENTE 1")) == nullptr);
        QVERIFY(PageTexts::find(page, QStringLiteral("7 - CLIENTE 7")));
    }
    // Every row once.
    QCOMPARE(PageTexts::texts(run).count(QStringLiteral("1234010324øøøø")), 160);
}

void R209LayoutTest::orderThatDoesNotFitMovesToTheNextPage()
{
    // Order 1 takes 35.7 + 40 × 3.7 + 7.1 + 7.7 + 7.9 = 206.4 of 240.4 mm;
    // order 2 needs 35.7 + 3.7 + 22.7 = 62.1.
    R209Fixture fixture;
    R209Rows rows;
    // The body height is what the A4 page leaves: 297 less both margins, 12.7, the page header,
    // 37.0, and the footer, 6.9, makes 240.4. After order 1 only 34.0 mm remain, too little for
    // the 62.1 that order 2 needs with its totals.
    addProductLines(rows, 1, QStringLiteral("100"), 1001, 40);
    addProductLines(rows, 2, QStringLiteral("100"), 1001, 1);
    ReportRun run(fixture.report.ppRelatorio(), rows);
    run.layoutAll();
    QCOMPARE(run.pageCount(), 2);
    QCOMPARE(firstPageWith(run, QStringLiteral("1 - CLIENTE 1")), 0);
    QCOMPARE(firstPageWith(run, QStringLiteral("2 - CLIENTE 2")), 1);
    // Order totals are printed only while the setting for a new page per order is off, so this
    // also shows that the break came from the lack of room.
    QCOMPARE(PageTexts::count(run.page(0), QStringLiteral("Total Pedido")), 1);
    QCOMPARE(pagesWith(run, QStringLiteral("Total Geral")), 1);
}

// The long text wraps inside its column and makes the whole line taller. The other columns must
// stay on the first line of the text, and the next row must start below its last.
void R209LayoutTest::longDescriptionStretchesItsLine()
{
    R209Fixture fixture;
    R209Rows rows;
    R209Rows::Line first{1, QStringLiteral("100"), 1001, 1, 10, 11};
    first.description = QStringLiteral("TRASEIRO BOVINO COM OSSO RESFRIADO EMBALADO A VACUO PARA EXPORTACAO");
    rows.add(first);
    R209Rows::Line second{1, QStringLiteral("100"), 1001, 2, 20, 22};
    // A different date makes the second row easy to find by its text.
    second.slaughter = QDate(2024, 3, 10);
    rows.add(second);
    ReportRun run(fixture.report.ppRelatorio(), rows);
    run.layoutAll();
    const LaidOutPage &page = run.page(0);

    QList<const PageText *> description;
    for (const PageText &text : page.texts) {
        // The column heading starts at the same place and is left out. The second row belongs to
        // the same group and prints no description, so what remains are the wrapped lines of the
        // first.
        if (qAbs(text.x - (LeftMargin + 22.2)) < 0.01 && text.text != QStringLiteral("Descrição"))
            description.append(&text);
    }
    // If the text fitted on one line, nothing would stretch and the checks below would prove
    // nothing.
    QVERIFY2(description.size() >= 2, qPrintable(PageTexts::texts(page).join(u'|')));
    const PageText *date = PageTexts::find(page, QStringLiteral("01/03/2024"));
    const PageText *weight = PageTexts::find(page, QStringLiteral("10,000"));
    QCOMPARE(date->baseline, description.first()->baseline);
    QCOMPARE(weight->baseline, description.first()->baseline);
    const PageText *nextRow = PageTexts::find(page, QStringLiteral("10/03/2024"));
    QVERIFY(nextRow->baseline > description.last()->baseline);
    // The line grew by the extra lines of the description.
    const float lineStep = description.at(1)->baseline - description.at(0)->baseline;
    // A plain line is 3.7 mm high, and each wrapped line beyond the first adds one step: three
    // lines of text need 3.7 plus two steps. The last 0.1 mm allows for rounding.
    QVERIFY(nextRow->baseline - date->baseline >= 3.7f + lineStep * float(description.size() - 1) - 0.1f);
}

// The customer field holds name and address in one value with a lone carriage return between them.
// It must give two texts, one under the other from the same left edge, not one text with the
// character in it.
void R209LayoutTest::customerTextBreaksAtCarriageReturn()
{
    R209Fixture fixture;
    R209Rows rows;
    addProductLines(rows, 3, QStringLiteral("100"), 1001, 1);
    ReportRun run(fixture.report.ppRelatorio(), rows);
    run.layoutAll();
    const PageText *name = PageTexts::find(run.page(0), QStringLiteral("3 - CLIENTE 3"));
    const PageText *address = PageTexts::find(run.page(0), QStringLiteral("CEP: 01000-000, RUA A, 10 - SAO PAULOSP"));
    QVERIFY(name);
    QVERIFY(address);
    QCOMPARE(address->x, name->x);
    QVERIFY(address->baseline > name->baseline);
}

void R209LayoutTest::orderBlockDatesPrintTheirDayInsideTheBox()
{
    R209Fixture fixture;
    R209Rows rows;
    R209Rows::Line line{1, QStringLiteral("100"), 1001, 1, 10, 11};
    // A time of day is added to the value, because only the day may be printed. R209Rows uses it
    // for both the issue and the exit date.
    line.issued = QDateTime(QDate(2024, 3, 5), QTime(14, 57, 30));
    rows.add(line);
    ReportRun run(fixture.report.ppRelatorio(), rows);
    run.layoutAll();
    int dates = 0;
    for (const PageText &text : run.page(0).texts) {
        // The period in the page header begins with the same date but stands far to the left, so
        // the position keeps it out. Matching only the start of the text lets a date followed by a
        // time through to the comparison, where it fails.
        if (text.x > LeftMargin + 150 && text.text.startsWith(QStringLiteral("05/03/2024"))) {
            QCOMPARE(text.text, QStringLiteral("05/03/2024"));
            // Right-aligned in the box from 178.3 mm: starting inside it means it fits.
            QVERIFY(text.x >= LeftMargin + 178.3);
            ++dates;
        }
    }
    // Without this count the case would pass when no date was found at all.
    QCOMPARE(dates, 2); // issue and exit dates
}

// The order block begins at 37.0 mm, below the page header, and the first line of rows at 37.0 +
// 35.7 = 72.7 mm, below the order block. The last term of each sum is the place of the text inside
// its own band.
void R209LayoutTest::positions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    // Left-aligned texts start at their box; `top` is the top of the page header or of the order block.
    QTest::newRow("company caption") << "( 01) Frigorífico Teste" << 21.4 << 19.3;
    QTest::newRow("CNPJ value") << "12.345.678/0001-90" << 16.1 << 37.0 + 4.8;
    QTest::newRow("plate") << "ABC1D23" << 128.1 << 37.0 + 4.8;
    QTest::newRow("slaughter date") << "01/03/2024" << 58.5 << 37.0 + 35.7 + 0.5;
    // The slaughter date plus 90 days, as R209Rows fills it in: 1 March 2024 gives 30 May.
    QTest::newRow("expiry date") << "30/05/2024" << 74.9 << 37.0 + 35.7 + 0.5;
    QTest::newRow("production date") << "02/03/2024" << 91.0 << 37.0 + 35.7 + 0.5;
    QTest::newRow("traceability") << "1234010324øøøø" << 117.0 << 37.0 + 35.7 + 0.5;
    QTest::newRow("description heading") << "Descrição" << 22.2 << 37.0 + 31.2;
    // Counted from the foot of the A4 page: 297 less both margins and the footer's 6.9 gives
    // 277.4, and the text starts 1.6 lower, at 279.0.
    QTest::newRow("supplier caption") << "R209 Sistemas" << 0.0 << 297.0 - 2 * 6.35 - 6.9 + 1.6;
}

void R209LayoutTest::positions()
{
    QFETCH(QString, text);
    QFETCH(double, left);
    QFETCH(double, top);
    R209Fixture fixture;
    R209Rows rows;
    addProductLines(rows, 1, QStringLiteral("100"), 1001, 1);
    ReportRun run(fixture.report.ppRelatorio(), rows);
    run.layoutAll();
    const PageText *found = PageTexts::find(run.page(0), text);
    QVERIFY(found);
    // Compared in whole hundredths of a millimetre, so float rounding does not matter but a real
    // shift does.
    QCOMPARE(qRound(found->x * 100), qRound((LeftMargin + left) * 100));
    // The baseline is one ascent of 8-point Arial (about 2.9 mm) under the box's top.
    const double ascent = found->baseline - (LeftMargin + top);
    // The page stores baselines, not tops, so the top can only be checked through the height of
    // the font. The range allows for slightly different font metrics.
    QVERIFY2(ascent > 2.5 && ascent < 3.2, qPrintable(QString::number(ascent)));
}

// Without rows there is neither page header nor grand total, yet the run still has one page, so
// code that reads the first page finds it.
void R209LayoutTest::noRowsGiveOneBlankPage()
{
    R209Fixture fixture;
    R209Rows rows;
    ReportRun run(fixture.report.ppRelatorio(), rows);
    run.layoutAll();
    QCOMPARE(run.pageCount(), 1);
    QVERIFY(run.page(0).texts.isEmpty());
    QVERIFY(run.page(0).shapes.isEmpty());
}

int main(int argc, char **argv)
{
    // Measuring text needs the fonts of a QGuiApplication, which must exist before the first
    // layout. No widgets are used, so a QApplication is not needed.
    QGuiApplication app(argc, argv);
    R209LayoutTest test;
    // qExec returns the number of failed tests, so the process exits with 0 only when everything
    // passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_r209layout.moc"
