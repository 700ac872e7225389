#include "PageTexts.h"
#include "TableRowSource.h"

#include "reportengine/definition/DataTextElement.h"
#include "reportengine/definition/LabelElement.h"
#include "reportengine/definition/LineElement.h"
#include "reportengine/definition/Report.h"
#include "reportengine/definition/RichDataTextElement.h"
#include "reportengine/definition/SumElement.h"
#include "reportengine/definition/SystemVariableElement.h"
#include "reportengine/layout/BandRenderer.h"
#include "reportengine/layout/ReportRun.h"
#include "reportengine/layout/TextMeasurer.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

using namespace r209::engine;
using r209::test::TableRowSource;

namespace {

// A small page keeps the arithmetic readable: 100 x 100 mm, 5 mm margins,
// a 10 mm page header and footer leave 70 mm for the body.
constexpr double BodyHeight = 70.0;
constexpr double DetailHeight = 5.0;
constexpr double GroupHeaderHeight = 10.0;
constexpr double GroupFooterHeight = 5.0;

const QStringList Fields{QStringLiteral("G"), QStringLiteral("NAME"), QStringLiteral("V"), QStringLiteral("NOTE")};

// Rows of groups "A", "B" … with `sizes[i]` rows each; V counts 1, 2, 3 …
TableRowSource groupedRows(const QList<int> &sizes)
{
    TableRowSource rows(Fields);
    int counter = 0;
    for (qsizetype g = 0; g < sizes.size(); ++g) {
        const QString group(QChar(char16_t(u'A' + g)));
        for (int i = 0; i < sizes[g]; ++i) {
            ++counter;
            rows.append({group, QStringLiteral("row %1").arg(counter), double(counter), QVariant()});
        }
    }
    return rows;
}

// Page header "HEADER", page footer "page N", detail "row N" and V, and
// when asked a group on G ("group X" header, "total X" footer with the
// group's sum of V) and a summary with the sum of V.
struct TestReport
{
    Report report;
    Group *group = nullptr;

    explicit TestReport(bool withGroup = true)
    {
        // Brazilian separators in the sums, as the reports of this project set.
        report.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        report.pageSetup().paperSize = QSizeF(100, 100);
        report.pageSetup().margins = QMarginsF(5, 5, 5, 5);
        report.pageHeader().setHeight(10);
        report.pageHeader().add<LabelElement>(QStringLiteral("title"), QRectF(0, 1, 60, 4), QStringLiteral("HEADER"));
        report.pageFooter().setHeight(10);
        report.pageFooter().add<SystemVariableElement>(QStringLiteral("page"), QRectF(0, 1, 20, 4),
                                                       SystemVariableElement::Variable::PageNumber);
        report.detail().setHeight(DetailHeight);
        report.detail().add<DataTextElement>(QStringLiteral("name"), QRectF(0, 0.5, 30, 4), QStringLiteral("NAME"));
        report.detail().add<DataTextElement>(QStringLiteral("value"), QRectF(60, 0.5, 20, 4), QStringLiteral("V"),
                                             TextStyle().withAlignment(Qt::AlignRight), QStringLiteral("#,0;-#,0"));
        if (withGroup) {
            group = &report.addGroup(QStringLiteral("byG"), QStringLiteral("G"));
            group->header().setHeight(GroupHeaderHeight);
            group->header().add<DataTextElement>(QStringLiteral("groupName"), QRectF(0, 1, 30, 4), QStringLiteral("G"));
            group->footer().setHeight(GroupFooterHeight);
            group->footer().add<LineElement>(QStringLiteral("footerLine"), QRectF(0, 0, 90, 0.3));
            group->footer().add<SumElement>(QStringLiteral("groupSum"), QRectF(60, 1, 20, 4), QStringLiteral("V"),
                                            TextStyle().withAlignment(Qt::AlignRight), QStringLiteral("#,0;-#,0"), group);
        }
        report.summary().setHeight(5);
        report.summary().add<SumElement>(QStringLiteral("grandSum"), QRectF(60, 1, 20, 4), QStringLiteral("V"),
                                         TextStyle().withAlignment(Qt::AlignRight), QStringLiteral("#,0;-#,0"));
    }
};

// The page holding the text, 0-based, or -1.
int pageOf(const ReportRun &run, const QString &text)
{
    for (int i = 0; i < run.pageCount(); ++i) {
        if (PageTexts::find(run.page(i), text))
            return i;
    }
    return -1;
}

// Everything a page shows, with its place, as comparable text.
QStringList pageContent(const LaidOutPage &page)
{
    QStringList content{QStringLiteral("page %1").arg(page.number)};
    for (const PageText &text : page.texts)
        content.append(QStringLiteral("text %1 at %2,%3 style %4").arg(text.text).arg(text.x).arg(text.baseline).arg(text.style));
    for (const PageShape &shape : page.shapes)
        content.append(QStringLiteral("shape %1 at %2,%3 %4x%5")
                           .arg(int(shape.kind)).arg(shape.x).arg(shape.y).arg(shape.width).arg(shape.height));
    return content;
}

} // namespace

class PageLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void pageBreaks_data();
    void pageBreaks();
    void everyPageHasHeaderFooterAndNumber();
    void groupThatDoesNotFitMovesToNextPage();
    void groupTallerThanAPageStartsWhereItIs();
    void groupHeaderRepeatsOnFurtherPages();
    void innerGroupMovesUnderTheRepeatedOuterHeader();
    void footersPrintForOneRowGroups();
    void newPagePerGroup_data();
    void newPagePerGroup();
    void hiddenGroupFooterPrintsNoTotals();
    void sumsPerGroupAndGrandTotal();
    void emptyValuesAddNothing();
    void stretchingTextGrowsItsLine();
    void runningTextTallerThanAPageIsCut_data();
    void runningTextTallerThanAPageIsCut();
    void wrappedLines_data();
    void wrappedLines();
    void runningTextWithoutStretchStaysInItsBox();
    void textWiderThanItsBoxIsCut();
    void emptyReportGivesOneBlankPage();
    void pagesComeOneAtATime();
    void aHugeGroupDoesNotDelayTheFirstPage();
    void detailHandlerRunsOncePerRowInOrder();
    void detailHandlerVisibilityDecidesWhatPrints();
    void beforePrintRunsOncePerRun();
    void releasedPagesComeBackTheSame_data();
    void releasedPagesComeBackTheSame();
};

void PageLayoutTest::pageBreaks_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("pages");
    const int perPage = int(BodyHeight / DetailHeight); // 14
    QTest::newRow("one row") << 1 << 1;
    QTest::newRow("a full page") << perPage << 1;
    QTest::newRow("one row more than a page") << perPage + 1 << 2;
    QTest::newRow("three full pages") << 3 * perPage << 3;
}

void PageLayoutTest::pageBreaks()
{
    QFETCH(int, rowCount);
    QFETCH(int, pages);
    TestReport fixture(false);
    fixture.report.summary().setVisible(false);
    const TableRowSource rows = groupedRows({rowCount});
    ReportRun run(fixture.report, rows);
    run.layoutAll();
    QCOMPARE(run.pageCount(), pages);
    // Every row printed exactly once, in order.
    QStringList expected;
    for (int i = 1; i <= rowCount; ++i)
        expected.append(QStringLiteral("row %1").arg(i));
    QCOMPARE(PageTexts::startingWith(run, QStringLiteral("row ")), expected);
}

void PageLayoutTest::everyPageHasHeaderFooterAndNumber()
{
    TestReport fixture(false);
    const TableRowSource rows = groupedRows({40});
    ReportRun run(fixture.report, rows);
    run.layoutAll();
    QCOMPARE(run.pageCount(), 3);
    for (int i = 0; i < run.pageCount(); ++i) {
        const LaidOutPage &page = run.page(i);
        QCOMPARE(page.number, i + 1);
        QCOMPARE(PageTexts::count(page, QStringLiteral("HEADER")), 1);
        // The page number is the last text placed: the page footer closes the page.
        const PageText *number = &page.texts.last();
        QCOMPARE(number->text, QString::number(i + 1));
        // The page footer sits on the bottom margin: 100 - 5 - 10 + ascent.
        QVERIFY(number->baseline > 85.0f && number->baseline < 90.0f);
        QVERIFY(PageTexts::find(page, QStringLiteral("HEADER"))->baseline < 10.0f);
    }
}

void PageLayoutTest::groupThatDoesNotFitMovesToNextPage()
{
    // A: 10 + 10 * 5 + 5 = 65 mm; B needs 10 + 3 * 5 + 5 = 30 mm, only 5 are left.
    TestReport fixture;
    fixture.report.summary().setVisible(false);
    const TableRowSource rows = groupedRows({10, 3});
    ReportRun run(fixture.report, rows);
    run.layoutAll();
    QCOMPARE(run.pageCount(), 2);
    QCOMPARE(pageOf(run, QStringLiteral("A")), 0);
    QCOMPARE(pageOf(run, QStringLiteral("B")), 1);
    QCOMPARE(pageOf(run, QStringLiteral("row 11")), 1);
    // B's header is the first thing under the page header.
    const LaidOutPage &second = run.page(1);
    QCOMPARE(PageTexts::texts(second).mid(0, 2), QStringList({QStringLiteral("HEADER"), QStringLiteral("B")}));
}

void PageLayoutTest::groupTallerThanAPageStartsWhereItIs()
{
    // A takes 10 + 5 + 5 = 20 mm; B (10 + 20 * 5 + 5 mm) fits no page, so it
    // starts right under A instead of leaving the rest of page 1 empty.
    TestReport fixture;
    const TableRowSource rows = groupedRows({1, 20});
    ReportRun run(fixture.report, rows);
    run.layoutAll();
    QCOMPARE(pageOf(run, QStringLiteral("row 2")), 0);
    QCOMPARE(pageOf(run, QStringLiteral("row 21")), 1);
}

void PageLayoutTest::groupHeaderRepeatsOnFurtherPages()
{
    TestReport fixture;
    const TableRowSource rows = groupedRows({30});
    ReportRun run(fixture.report, rows);
    run.layoutAll();
    QCOMPARE(run.pageCount(), 3);
    for (int i = 0; i < run.pageCount(); ++i) {
        QCOMPARE(PageTexts::count(run.page(i), QStringLiteral("A")), 1);
        // The repeated header comes right after the page header.
        QCOMPARE(PageTexts::texts(run.page(i)).at(1), QStringLiteral("A"));
    }
    // 12 rows fit under page and group header: 70 - 10 = 60 mm.
    QCOMPARE(pageOf(run, QStringLiteral("row 12")), 0);
    QCOMPARE(pageOf(run, QStringLiteral("row 13")), 1);
}

void PageLayoutTest::innerGroupMovesUnderTheRepeatedOuterHeader()
{
    // Inside group A: NOTE "x" with 8 rows (40 + 5 mm), then NOTE "y" with
    // 3 rows (15 + 5 mm), which does not fit the 15 mm left on page 1.
    TestReport fixture;
    Group &inner = fixture.report.addGroup(QStringLiteral("byNote"), QStringLiteral("NOTE"));
    inner.footer().setHeight(5);
    inner.footer().add<SumElement>(QStringLiteral("noteSum"), QRectF(60, 1, 20, 4), QStringLiteral("V"),
                                   TextStyle().withAlignment(Qt::AlignRight), QStringLiteral("#,0;-#,0"), &inner);
    TableRowSource rows(Fields);
    for (int i = 1; i <= 11; ++i)
        rows.append({QStringLiteral("A"), QStringLiteral("row %1").arg(i), double(i), i <= 8 ? QStringLiteral("x") : QStringLiteral("y")});
    ReportRun run(fixture.report, rows);
    run.layoutAll();
    QCOMPARE(run.pageCount(), 2);
    QCOMPARE(pageOf(run, QStringLiteral("row 8")), 0);
    QCOMPARE(pageOf(run, QStringLiteral("36")), 0); // x's total: 1 + … + 8
    const QStringList second = PageTexts::texts(run.page(1));
    QCOMPARE(second.mid(0, 3), (QStringList{QStringLiteral("HEADER"), QStringLiteral("A"), QStringLiteral("row 9")}));
    QVERIFY(second.contains(QStringLiteral("30")));  // y's total: 9 + 10 + 11
    QVERIFY(second.contains(QStringLiteral("66")));  // A's total
}

void PageLayoutTest::footersPrintForOneRowGroups()
{
    TestReport fixture;
    const TableRowSource rows = groupedRows({1, 1, 1});
    ReportRun run(fixture.report, rows);
    run.layoutAll();
    QCOMPARE(run.pageCount(), 1);
    const LaidOutPage &page = run.page(0);
    const QStringList texts = PageTexts::texts(page);
    // header, detail (name and value), footer sum, for each group.
    const QStringList expected{QStringLiteral("HEADER"),
                               QStringLiteral("A"), QStringLiteral("row 1"), QStringLiteral("1"), QStringLiteral("1"),
                               QStringLiteral("B"), QStringLiteral("row 2"), QStringLiteral("2"), QStringLiteral("2"),
                               QStringLiteral("C"), QStringLiteral("row 3"), QStringLiteral("3"), QStringLiteral("3"),
                               QStringLiteral("6"), QStringLiteral("1")};
    QCOMPARE(texts, expected);
    // One footer line per group.
    QCOMPARE(page.shapes.size(), 3);
}

void PageLayoutTest::newPagePerGroup_data()
{
    QTest::addColumn<bool>("newPage");
    QTest::addColumn<QList<int>>("pageOfGroup");
    QTest::newRow("new page per group") << true << QList<int>{0, 1, 2};
    QTest::newRow("groups follow each other") << false << QList<int>{0, 0, 0};
}

void PageLayoutTest::newPagePerGroup()
{
    QFETCH(bool, newPage);
    QFETCH(QList<int>, pageOfGroup);
    TestReport fixture;
    fixture.group->setNewPage(newPage);
    // Three groups of 10 + 5 + 5 mm and the summary fit one page.
    const TableRowSource rows = groupedRows({1, 1, 1});
    ReportRun run(fixture.report, rows);
    run.layoutAll();
    QCOMPARE(run.pageCount(), pageOfGroup.last() + 1);
    QCOMPARE((QList<int>{pageOf(run, QStringLiteral("A")), pageOf(run, QStringLiteral("B")), pageOf(run, QStringLiteral("C"))}),
             pageOfGroup);
}

void PageLayoutTest::hiddenGroupFooterPrintsNoTotals()
{
    TestReport fixture;
    fixture.group->footer().setVisible(false);
    const TableRowSource rows = groupedRows({2, 2});
    ReportRun run(fixture.report, rows);
    run.layoutAll();
    // Values 1 to 4, the grand total 10, the page number; no group totals 3 and 7.
    const QStringList expected{QStringLiteral("HEADER"),
                               QStringLiteral("A"), QStringLiteral("row 1"), QStringLiteral("1"), QStringLiteral("row 2"), QStringLiteral("2"),
                               QStringLiteral("B"), QStringLiteral("row 3"), QStringLiteral("3"), QStringLiteral("row 4"), QStringLiteral("4"),
                               QStringLiteral("10"), QStringLiteral("1")};
    QCOMPARE(PageTexts::texts(run), expected);
    QCOMPARE(run.page(0).shapes.size(), 0);
}

void PageLayoutTest::sumsPerGroupAndGrandTotal()
{
    TestReport fixture;
    const TableRowSource rows = groupedRows({3, 1, 2});
    ReportRun run(fixture.report, rows);
    run.layoutAll();
    QCOMPARE(run.pageCount(), 2); // C (25 mm) does not fit under A and B (50 mm)
    // Values and sums are right-aligned in the column from 65 to 85 mm.
    QStringList sums;
    for (int i = 0; i < run.pageCount(); ++i) {
        for (const PageText &text : run.page(i).texts) {
            if (text.x > 60)
                sums.append(text.text);
        }
    }
    // detail values and sums in print order: 1 2 3 (6) 4 (4) 5 6 (11) total 21
    QCOMPARE(sums, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("6"),
                                QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                QStringLiteral("11"), QStringLiteral("21")}));
}

void PageLayoutTest::emptyValuesAddNothing()
{
    TestReport fixture;
    TableRowSource rows(Fields, {{QStringLiteral("A"), QStringLiteral("row 1"), 2.0, QVariant()},
                            {QStringLiteral("A"), QStringLiteral("row 2"), QVariant(), QVariant()},
                            {QStringLiteral("A"), QStringLiteral("row 3"), 1500.0, QVariant()}});
    ReportRun run(fixture.report, rows);
    run.layoutAll();
    const QStringList texts = PageTexts::texts(run);
    QCOMPARE(texts.count(QStringLiteral("1.502")), 2); // group and grand total
}

void PageLayoutTest::stretchingTextGrowsItsLine()
{
    TestReport fixture(false);
    fixture.report.detail().setGrows(true);
    fixture.report.detail().add<RichDataTextElement>(QStringLiteral("note"), QRectF(32, 0.5, 25, 4), QStringLiteral("NOTE"),
                                                     TextStyle(), true);
    TableRowSource rows(Fields, {{QStringLiteral("A"), QStringLiteral("row 1"), 1.0,
                             QStringLiteral("a long note that needs several lines in a narrow box")},
                            {QStringLiteral("A"), QStringLiteral("row 2"), 2.0, QStringLiteral("short")}});
    ReportRun run(fixture.report, rows);
    run.layoutAll();
    const LaidOutPage &page = run.page(0);

    QList<const PageText *> noteLines;
    for (const PageText &text : page.texts) {
        if (text.x >= 5 + 32 - 0.01 && text.x < 5 + 57 && text.text != QStringLiteral("short"))
            noteLines.append(&text);
    }
    QVERIFY2(noteLines.size() >= 3, qPrintable(PageTexts::texts(page).join(u'|')));
    const PageText *name = PageTexts::find(page, QStringLiteral("row 1"));
    const PageText *value = PageTexts::find(page, QStringLiteral("1"));
    // The other columns stay on the first text line.
    QCOMPARE(name->baseline, noteLines.first()->baseline);
    QCOMPARE(value->baseline, noteLines.first()->baseline);
    // The next row comes after the last line of the note.
    const PageText *next = PageTexts::find(page, QStringLiteral("row 2"));
    QVERIFY(next->baseline > noteLines.last()->baseline);
    const float lineStep = noteLines.at(1)->baseline - noteLines.at(0)->baseline;
    QVERIFY(next->baseline - name->baseline > DetailHeight + lineStep);
}

void PageLayoutTest::runningTextWithoutStretchStaysInItsBox()
{
    TestReport fixture(false);
    fixture.report.detail().setHeight(12);
    // Room for two lines of 8-point text (about 3.2 mm each).
    fixture.report.detail().add<RichDataTextElement>(QStringLiteral("note"), QRectF(32, 0.5, 50, 7), QStringLiteral("NOTE"));
    TableRowSource rows(Fields, {{QStringLiteral("A"), QStringLiteral("row 1"), 1.0,
                             QStringLiteral("first\rsecond\r\nthird\nfourth")}});
    ReportRun run(fixture.report, rows);
    run.layoutAll();
    const QStringList texts = PageTexts::texts(run.page(0));
    QVERIFY(texts.contains(QStringLiteral("first")));
    QVERIFY(texts.contains(QStringLiteral("second")));
    QVERIFY(!texts.contains(QStringLiteral("third")));
    QVERIFY(!texts.contains(QStringLiteral("fourth")));
}

void PageLayoutTest::textWiderThanItsBoxIsCut()
{
    TestReport fixture(false);
    const QString longName = QStringLiteral("a name far too long for a box of thirty millimetres");
    TableRowSource rows(Fields, {{QStringLiteral("A"), longName, 1.0, QVariant()}});
    ReportRun run(fixture.report, rows);
    run.layoutAll();
    QString printed;
    for (const PageText &text : run.page(0).texts) {
        if (text.text.startsWith(QStringLiteral("a name")))
            printed = text.text;
    }
    QVERIFY(!printed.isEmpty());
    QVERIFY(printed.size() < longName.size());
    QVERIFY(longName.startsWith(printed));
}

void PageLayoutTest::emptyReportGivesOneBlankPage()
{
    TestReport fixture;
    int beforePrintCalls = 0;
    fixture.report.setBeforePrint([&] { ++beforePrintCalls; });
    const TableRowSource rows(Fields);
    ReportRun run(fixture.report, rows);
    QVERIFY(run.layoutNextPage());
    QVERIFY(run.isFinished());
    QVERIFY(!run.layoutNextPage());
    QCOMPARE(run.pageCount(), 1);
    QVERIFY(run.page(0).texts.isEmpty());
    QVERIFY(run.page(0).shapes.isEmpty());
    QCOMPARE(run.page(0).paperSize, QSizeF(100, 100));
    QCOMPARE(beforePrintCalls, 1);
}

void PageLayoutTest::pagesComeOneAtATime()
{
    TestReport fixture(false);
    qsizetype rowsPrepared = 0;
    fixture.report.setBeforeDetailPrint([&](const RowSource &, qsizetype) { ++rowsPrepared; });
    const TableRowSource rows = groupedRows({1000});
    ReportRun run(fixture.report, rows);
    QCOMPARE(run.pageCount(), 0);
    QVERIFY(run.layoutNextPage());
    QCOMPARE(run.pageCount(), 1);
    QVERIFY(!run.isFinished());
    QVERIFY(rowsPrepared < 100);
    const LaidOutPage *first = &run.page(0);
    const QStringList firstTexts = PageTexts::texts(*first);
    run.layoutAll();
    QVERIFY(run.isFinished());
    QCOMPARE(run.pageCount(), 72); // 1000 rows of 14 a page, the summary on the last
    QCOMPARE(&run.page(0), first);
    QCOMPARE(PageTexts::texts(run.page(0)), firstTexts);
    QCOMPARE(rowsPrepared, 1000);
}

void PageLayoutTest::aHugeGroupDoesNotDelayTheFirstPage()
{
    // One group of 5,000 rows: keeping it together needs only to learn
    // that it is taller than a page, not to measure all of it.
    TestReport fixture;
    qsizetype rowsPrepared = 0;
    fixture.report.setBeforeDetailPrint([&](const RowSource &, qsizetype) { ++rowsPrepared; });
    const TableRowSource rows = groupedRows({5000});
    ReportRun run(fixture.report, rows);
    QVERIFY(run.layoutNextPage());
    QVERIFY(rowsPrepared < 100);
}

void PageLayoutTest::detailHandlerRunsOncePerRowInOrder()
{
    TestReport fixture;
    QList<qsizetype> seen;
    fixture.report.setBeforeDetailPrint([&](const RowSource &, qsizetype row) { seen.append(row); });
    const TableRowSource rows = groupedRows({5, 20, 3});
    ReportRun run(fixture.report, rows);
    run.layoutAll();
    QList<qsizetype> expected;
    for (qsizetype i = 0; i < 28; ++i)
        expected.append(i);
    QCOMPARE(seen, expected);
}

void PageLayoutTest::detailHandlerVisibilityDecidesWhatPrints()
{
    TestReport fixture(false);
    Element *name = fixture.report.element(QStringLiteral("name"));
    fixture.report.setBeforeDetailPrint([&](const RowSource &rows, qsizetype row) {
        name->setVisible(int(rows.value(row, 2).toDouble()) % 2 == 1);
    });
    const TableRowSource rows = groupedRows({4});
    ReportRun run(fixture.report, rows);
    run.layoutAll();
    QCOMPARE(PageTexts::startingWith(run, QStringLiteral("row ")), (QStringList{QStringLiteral("row 1"), QStringLiteral("row 3")}));
    // Values print on every row and the sums still add the hidden rows.
    QCOMPARE(PageTexts::texts(run).count(QStringLiteral("10")), 1);
}

void PageLayoutTest::beforePrintRunsOncePerRun()
{
    TestReport fixture;
    auto *title = fixture.report.elementAs<LabelElement>(QStringLiteral("title"));
    int runs = 0;
    fixture.report.setBeforePrint([&] { title->setCaption(QStringLiteral("run %1").arg(++runs)); });
    const TableRowSource rows = groupedRows({40});
    for (int expected = 1; expected <= 2; ++expected) {
        ReportRun run(fixture.report, rows);
        run.layoutAll();
        QCOMPARE(runs, expected);
        for (int i = 0; i < run.pageCount(); ++i)
            QVERIFY(PageTexts::find(run.page(i), QStringLiteral("run %1").arg(expected)));
    }
}

void PageLayoutTest::releasedPagesComeBackTheSame_data()
{
    QTest::addColumn<QList<int>>("groupSizes");
    QTest::addColumn<bool>("newPage");
    QTest::addColumn<bool>("keepTogether");
    QTest::newRow("groups that move to the next page") << QList<int>{3, 9, 2, 13, 1, 7, 11, 4, 6} << false << true;
    QTest::newRow("groups taller than a page") << QList<int>{20, 31, 2, 17, 45} << false << true;
    QTest::newRow("a new page per group") << QList<int>{3, 20, 1, 16, 5} << true << false;
    QTest::newRow("groups cut anywhere") << QList<int>{8, 8, 8, 8, 8, 8, 8, 8} << false << false;
}

// With a limit of retained pages, pages laid out earlier are let go and made
// again when asked for: each must equal the page of a run that kept them.
void PageLayoutTest::releasedPagesComeBackTheSame()
{
    QFETCH(QList<int>, groupSizes);
    QFETCH(bool, newPage);
    QFETCH(bool, keepTogether);
    TestReport fixture;
    fixture.group->setNewPage(newPage);
    fixture.group->setKeepTogether(keepTogether);
    fixture.group->setReprintHeader(true);
    const TableRowSource rows = groupedRows(groupSizes);

    ReportRun kept(fixture.report, rows);
    kept.layoutAll();
    QVERIFY(kept.pageCount() > 5);
    QList<QStringList> expected;
    for (int i = 0; i < kept.pageCount(); ++i)
        expected.append(pageContent(kept.page(i)));

    ReportRun limited(fixture.report, rows);
    limited.setRetainedPages(2);
    // Written out as they come, as a file writer does ...
    for (int i = 0; limited.layoutNextPage(); ++i)
        QCOMPARE(pageContent(limited.page(i)), expected[i]);
    QCOMPARE(limited.pageCount(), kept.pageCount());
    // ... then paged through backwards and at random, as a viewer does.
    for (int i = limited.pageCount() - 1; i >= 0; --i)
        QCOMPARE(pageContent(limited.page(i)), expected[i]);
    for (int i : {3, 0, limited.pageCount() - 1, 1, 3, 2})
        QCOMPARE(pageContent(limited.page(i)), expected[i]);
}

// A note longer than a page stops at the page's body with a mark; the
// next row follows on the next page.
void PageLayoutTest::runningTextTallerThanAPageIsCut_data()
{
    QTest::addColumn<QString>("note");
    const QString words = QStringLiteral("carne bovina resfriada embalada a vácuo ");
    QTest::newRow("16,000 characters in words") << words.repeated(400);
    QTest::newRow("200,000 characters in words") << words.repeated(5000);
    QTest::newRow("one word of 50,000 characters") << QString(50000, QLatin1Char('x'));
    QTest::newRow("20,000 short lines") << QStringLiteral("linha\r\n").repeated(20000);
}

void PageLayoutTest::runningTextTallerThanAPageIsCut()
{
    QFETCH(QString, note);
    TestReport fixture(false);
    fixture.report.detail().setGrows(true);
    fixture.report.detail().add<RichDataTextElement>(QStringLiteral("note"), QRectF(32, 0.5, 25, 4), QStringLiteral("NOTE"),
                                                     TextStyle(), true);
    TableRowSource rows(Fields, {{QStringLiteral("A"), QStringLiteral("row 1"), 1.0, note},
                            {QStringLiteral("A"), QStringLiteral("row 2"), 2.0, QStringLiteral("short")}});
    ReportRun run(fixture.report, rows);
    run.layoutAll();

    QCOMPARE(run.pageCount(), 2);
    QCOMPARE(pageOf(run, QStringLiteral("row 1")), 0);
    QCOMPARE(pageOf(run, QStringLiteral("row 2")), 1);
    QStringList noteLines;
    for (const PageText &text : run.page(0).texts) {
        if (text.x >= 5 + 32 - 0.01 && text.x < 5 + 57) {
            noteLines.append(text.text);
            // Inside the body: above the page footer.
            QVERIFY2(text.baseline <= 100 - 5 - 10, qPrintable(QStringLiteral("%1 at %2 of %3").arg(text.text).arg(text.baseline).arg(run.page(0).texts.size())));
        }
    }
    QVERIFY(noteLines.size() > 10);
    QVERIFY2(noteLines.constLast().endsWith(BandRenderer::CutMark), qPrintable(noteLines.constLast()));
    // What is printed is the note's beginning, in order.
    noteLines.last().chop(BandRenderer::CutMark.size());
    QString printed = noteLines.join(QString());
    QString original = note;
    for (QString *text : {&printed, &original})
        text->remove(QRegularExpression(QStringLiteral("\\s")));
    QVERIFY(printed.size() > 100);
    QVERIFY(original.startsWith(printed));
}

// Lines break after the last blank that fits, inside a word only when the
// word alone is wider than the box; blanks at a break start no line.
void PageLayoutTest::wrappedLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("widthOf"); // the box is as wide as this text
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("fits") << QStringLiteral("um dois") << QStringLiteral("um dois") << QStringList{QStringLiteral("um dois")};
    QTest::newRow("breaks after a blank") << QStringLiteral("um dois tres") << QStringLiteral("um dois ")
                                          << QStringList{QStringLiteral("um dois"), QStringLiteral("tres")};
    QTest::newRow("blanks at the break dropped") << QStringLiteral("um dois    tres") << QStringLiteral("um dois ")
                                                 << QStringList{QStringLiteral("um dois"), QStringLiteral("tres")};
    QTest::newRow("word wider than the box") << QStringLiteral("abcdefgh ij") << QStringLiteral("abcd")
                                             << QStringList{QStringLiteral("abcd"), QStringLiteral("efgh"), QStringLiteral("ij")};
    QTest::newRow("line ends") << QStringLiteral("um\rdois\r\ntres\n\nquatro") << QStringLiteral("quatro")
                               << QStringList{QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres"), QString(),
                                              QStringLiteral("quatro")};
    const QString pair = QStringLiteral("\U0001F404");
    QTest::newRow("a pair of surrogates stays whole") << QString(pair + pair + pair) << QString(pair + pair)
                                                      << QStringList{pair + pair, pair};
}

void PageLayoutTest::wrappedLines()
{
    QFETCH(QString, text);
    QFETCH(QString, widthOf);
    QFETCH(QStringList, lines);
    TextMeasurer measurer;
    measurer.setStyle(0, TextStyle());
    const double width = measurer.width(0, widthOf) + 0.001;
    QCOMPARE(measurer.wrap(0, text, width), lines);
    // Fewer lines asked for: the first ones, and word that text was left out.
    bool more = false;
    QCOMPARE(measurer.wrap(0, text, width, 1, &more), lines.mid(0, 1));
    QCOMPARE(more, lines.size() > 1);
}

int main(int argc, char **argv)
{
    // Text measurement needs fonts, which need a GUI application (offscreen is enough).
    QGuiApplication app(argc, argv);
    PageLayoutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagelayout.moc"
