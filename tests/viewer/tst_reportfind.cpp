#include "SampleReport.h"

#include "reportengine/layout/ReportRun.h"
#include "viewer/ReportFind.h"

#include <QGuiApplication>
#include <QTest>

using namespace r209;
using namespace r209::test;

Q_DECLARE_METATYPE(r209::ReportFind::Result)

namespace {

using Result = ReportFind::Result;

// 80 orders of ten products: about twenty pages, an order header (with
// "Frigorífico Cliente n Ltda.") and ten product lines per order.
constexpr int sampleRowCount = 800;

// The text of a match, as the page shows it.
QString matchedText(const engine::ReportRun &run, const TextMatch &match)
{
    return run.page(match.page).texts[match.text].text.mid(match.start, match.length);
}

} // namespace

// The search in a report's pages, without a window: which texts match
// (case never matters, accents only when asked), the moves between the
// matches, wrapping at both ends, pages laid out as the search needs them.
class ReportFindTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesInEveryPage_data();
    void matchesInEveryPage();
    void moves_data();
    void moves();
    void laysOutPagesOnlyAsFarAsNeeded();
    void newRunKeepsTheTextAndClearDropsIt();

private:
    std::unique_ptr<engine::Report> m_report;
};

void ReportFindTest::initTestCase()
{
    m_report = makeSampleReport();
}

void ReportFindTest::matchesInEveryPage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accentSensitive");
    QTest::addColumn<int>("matches");
    QTest::addColumn<QString>("shown"); // the first match as the page has it
    QTest::newRow("case ignored") << "PRODUTO 3 -" << false << 80 << "Produto 3 -";
    QTest::newRow("lower case typed") << "produto 10 -" << false << 80 << "Produto 10 -";
    QTest::newRow("no accents typed, accents ignored") << "frigorifico" << false << 80 << "Frigorífico";
    QTest::newRow("accents typed, accents ignored") << "FRIGORÍFICO" << false << 80 << "Frigorífico";
    QTest::newRow("other accents typed, accents ignored") << "frigorìfico" << false << 80 << "Frigorífico";
    QTest::newRow("no accents typed, accents matter") << "frigorifico" << true << 0 << "";
    QTest::newRow("accents typed, accents matter") << "FRIGORÍFICO" << true << 80 << "Frigorífico";
    QTest::newRow("one order's number") << "100042" << false << 1 << "100042";
    QTest::newRow("not found") << "não existe" << false << 0 << "";
    QTest::newRow("nothing typed") << "" << false << 0 << "";
}

void ReportFindTest::matchesInEveryPage()
{
    QFETCH(QString, text);
    QFETCH(bool, accentSensitive);
    QFETCH(int, matches);
    QFETCH(QString, shown);
    const TableRowSource rows = sampleRows(sampleRowCount);
    engine::ReportRun run(*m_report, rows);
    run.layoutAll();
    ReportFind find;
    find.setRun(&run);
    const Result result = find.start(text, accentSensitive, 0);
    QCOMPARE(find.matchCount(), matches);
    if (matches == 0) {
        QCOMPARE(result, Result::NotFound);
        QCOMPARE(find.currentMatch(), -1);
        return;
    }
    QCOMPARE(result, Result::Found);
    QCOMPARE(find.currentMatch(), 0);
    QCOMPARE(matchedText(run, find.matches().constFirst()), shown);
    // In page order, every one the same words on the page.
    int page = 0;
    for (const TextMatch &match : find.matches()) {
        QVERIFY(match.page >= page);
        page = match.page;
        QCOMPARE(matchedText(run, match), shown);
    }
    QVERIFY(page > 0 || matches == 1);
}

void ReportFindTest::moves_data()
{
    QTest::addColumn<int>("fromPage"); // where the search starts, 0-based
    QTest::addColumn<QString>("moves"); // n: next, p: previous
    QTest::addColumn<int>("current");
    QTest::addColumn<Result>("result"); // of the last move
    // "PRODUTO 3 -": one match per order, 80 in all.
    QTest::newRow("start") << 0 << "" << 0 << Result::Found;
    QTest::newRow("next") << 0 << "nn" << 2 << Result::Found;
    QTest::newRow("next and back") << 0 << "nnp" << 1 << Result::Found;
    QTest::newRow("back from the first wraps to the last") << 0 << "p" << 79 << Result::Wrapped;
    QTest::newRow("on from the last wraps to the first") << 0 << "pn" << 0 << Result::Wrapped;
    QTest::newRow("from a later page") << 10 << "" << -10 << Result::Found;
    QTest::newRow("from past the last match") << 1000 << "" << 0 << Result::Wrapped;
}

void ReportFindTest::moves()
{
    QFETCH(int, fromPage);
    QFETCH(QString, moves);
    QFETCH(int, current);
    QFETCH(Result, result);
    const TableRowSource rows = sampleRows(sampleRowCount);
    engine::ReportRun run(*m_report, rows);
    run.layoutAll();
    ReportFind find;
    find.setRun(&run);
    Result last = find.start(QStringLiteral("PRODUTO 3 -"), false, fromPage);
    for (const QChar move : moves)
        last = move == u'n' ? find.next() : find.previous();
    QCOMPARE(find.matchCount(), 80);
    if (current < 0) {
        // The first match on page `-current` or after it.
        const QList<TextMatch> &matches = find.matches();
        const auto first = std::find_if(matches.cbegin(), matches.cend(),
                                        [&](const TextMatch &m) { return m.page >= -current; });
        QVERIFY(first != matches.cend());
        current = int(first - matches.cbegin());
        QVERIFY(current > 0);
    }
    QCOMPARE(find.currentMatch(), current);
    QCOMPARE(last, result);
}

void ReportFindTest::laysOutPagesOnlyAsFarAsNeeded()
{
    const TableRowSource rows = sampleRows(6000); // about 140 pages
    engine::ReportRun run(*m_report, rows);
    run.setRetainedPages(8);
    run.layoutNextPage();
    ReportFind find;
    find.setRun(&run);
    find.collectPages();

    // An order on page 70 or so: laid out up to it, no further.
    QCOMPARE(find.start(QStringLiteral("100300"), false, 0), Result::Found);
    const int reached = run.pageCount();
    QVERIFY(reached > 50);
    QVERIFY(!run.isFinished());
    QCOMPARE(find.matches().at(find.currentMatch()).page, reached - 1);
    QCOMPARE(find.matchCount(), 1);

    // The only match again: the rest of the report is searched first.
    QCOMPARE(find.next(), Result::Wrapped);
    QVERIFY(run.isFinished());
    QCOMPARE(find.matchCount(), 1);
    QCOMPARE(find.currentMatch(), 0);

    // Back from the first match of a new search: the last of the report,
    // its texts kept although the run let most pages go.
    QCOMPARE(find.start(QStringLiteral("Produto 1 -"), false, 0), Result::Found);
    QCOMPARE(find.matchCount(), 600);
    QCOMPARE(find.previous(), Result::Wrapped);
    QCOMPARE(find.currentMatch(), 599);
    QCOMPARE(find.matches().constLast().page, run.pageCount() - 1);
}

void ReportFindTest::newRunKeepsTheTextAndClearDropsIt()
{
    const TableRowSource rows = sampleRows(sampleRowCount);
    engine::ReportRun first(*m_report, rows);
    first.layoutAll();
    ReportFind find;
    find.setRun(&first);
    find.start(QStringLiteral("produto 3 -"), false, 0);
    QCOMPARE(find.matchCount(), 80);

    // A new run: the search goes on in its pages as they come.
    engine::ReportRun second(*m_report, rows);
    find.setRun(&second);
    QCOMPARE(find.matchCount(), 0);
    QCOMPARE(find.currentMatch(), -1);
    QCOMPARE(find.search().pattern(), QStringLiteral("produto 3 -"));
    second.layoutNextPage();
    QVERIFY(find.searchNewPages());
    QVERIFY(find.matchCount() > 0);
    QVERIFY(!find.searchNewPages());

    find.clear();
    QCOMPARE(find.matchCount(), 0);
    QVERIFY(find.search().isEmpty());
    second.layoutNextPage();
    QVERIFY(!find.searchNewPages());
    QCOMPARE(find.next(), Result::NotFound);
}

// A search needs fonts, never widgets.
int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    ReportFindTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reportfind.moc"
