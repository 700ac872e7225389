/*
 * Drives the preview window with key presses and checks what the find bar, the search and the page
 * view report about the matches. The tests that use the window each open their own OpenPreview,
 * type into the bar's edit and then read the result from find(), the bar's message and the page
 * view's highlights, so no search carries over from one test to the next. The folding test needs
 * no window: it checks the text normalisation on its own. Matches and pages inside the search
 * count from 0, while the message and AbsolutePageNo() count from 1, so the checks often differ by
 * one.
 */
#include "PreviewFixture.h"

#include "reportengine/layout/ReportRun.h"
#include "viewer/FindBar.h"
#include "viewer/PageTextSearch.h"
#include "viewer/PageView.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace r209;
using namespace r209::test;

namespace {

// Pixels of the page view that show the current match's mark.
int currentMarkPixels(PageView *view)
{
    // Renders what the viewport shows at this moment, so a mark scrolled out of view adds nothing
    // to the count.
    const QImage image = view->viewport()->grab().toImage();
    const QColor mark = PageView::currentHighlightColour();
    // The mark over white paper.
    const double alpha = mark.alphaF();
    // The blend is done per channel: a channel of 200 at alpha 0.5 gives 200 * 0.5 + 255 * 0.5 =
    // 227.5, rounded to 228.
    const QColor expected(qRound(mark.red() * alpha + 255 * (1 - alpha)), qRound(mark.green() * alpha + 255 * (1 - alpha)),
                          qRound(mark.blue() * alpha + 255 * (1 - alpha)));
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Each channel may be off by up to 11, so an expected 228 accepts 217 to 239. Dark
            // text strokes under the mark fall outside this range, which makes the count smaller
            // than the marked area.
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - expected.red()) < 12 && std::abs(c.green() - expected.green()) < 12
                && std::abs(c.blue() - expected.blue()) < 12)
                ++count;
        }
    }
    return count;
}

// Clears first because a test may search twice in the same bar; the second text would otherwise be
// added to the first.
void type(QLineEdit *edit, const QString &text)
{
    edit->clear();
    typeKeys(edit, text);
}

} // namespace

// Finding text in the preview: the find bar, matches across pages, next,
// previous and wrapping, accents, the marks on the page.
class PreviewFindTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // for each row.
    void folding_data();
    void folding();
    void barOpensAndEscapeClosesOnlyIt();
    void matchesAcrossPagesNextPreviousAndWrap();
    void closedBarGoesOnFromTheCurrentMatch_data();
    void closedBarGoesOnFromTheCurrentMatch();
    void accentsMatterOnlyWhenAsked_data();
    void accentsMatterOnlyWhenAsked();
    void currentMatchIsMarkedOnThePage();
    void findsWhilePagesAreStillLaidOut();
};

void PreviewFindTest::folding_data()
{
    // The column names must equal the variable names in QFETCH, and the types must match too,
    // since the lookup happens at run time.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keepAccents");
    QTest::addColumn<QString>("folded");
    QTest::newRow("case") << "LoTe AbC" << false << "lote abc";
    QTest::newRow("accents dropped") << "EXPEDIÇÃO Frigorífico" << false << "expedicao frigorifico";
    // Keeping the accents still lowers the case: the two are separate steps of the folding.
    QTest::newRow("accents kept") << "EXPEDIÇÃO" << true << "expedição";
    // Unicode gives ø no decomposition into a letter and an accent, unlike ç or ã, so it must come
    // through unchanged.
    QTest::newRow("ø has no accent to drop") << "2179141126øøøø" << false << "2179141126øøøø";
}

void PreviewFindTest::folding()
{
    QFETCH(QString, text);
    QFETCH(bool, keepAccents);
    QFETCH(QString, folded);
    QList<int> origins;
    // The call also fills origins, which must hold one entry for each folded character; a missing
    // or extra entry would show in the size check that follows.
    QCOMPARE(PageTextSearch::fold(text, keepAccents, &origins), folded);
    QCOMPARE(origins.size(), folded.size());
}

void PreviewFindTest::barOpensAndEscapeClosesOnlyIt()
{
    OpenPreview p;
    QVERIFY(p.open());
    QVERIFY(!p.preview.FindBar1->isVisible());
    // The key goes to the page number field, not to the bar, so the shortcut has to work while
    // another control has the focus.
    QTest::keyClick(p.preview.NumEdit1, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(p.preview.FindBar1->isVisible());
    QVERIFY(p.preview.FindBar1->edit()->hasFocus());
    type(p.preview.FindBar1->edit(), QStringLiteral("produto 3 -"));
    // Typing alone has to start the search; no Enter is pressed before the matches are counted.
    QVERIFY(p.preview.ppViewer1->find().matchCount() > 0);

    // The first Escape is sent to the bar's edit and must stop there: the bar and its marks go,
    // the window stays. The second one, sent to the page number field, closes the window.
    QTest::keyClick(p.preview.FindBar1->edit(), Qt::Key_Escape);
    QVERIFY(!p.preview.FindBar1->isVisible());
    QVERIFY(p.preview.isVisible());
    QVERIFY(!p.preview.ppViewer1->matchesMarked());
    QVERIFY(p.preview.ppViewer1->pageView()->highlights().isEmpty());
    QTest::keyClick(p.preview.NumEdit1, Qt::Key_Escape);
    QVERIFY(!p.preview.isVisible());
}

void PreviewFindTest::matchesAcrossPagesNextPreviousAndWrap()
{
    OpenPreview p; // 80 orders of ten products, about twenty pages
    QVERIFY(p.open());
    ReportViewer *viewer = p.preview.ppViewer1;
    QTest::keyClick(p.preview.NumEdit1, Qt::Key_F, Qt::ControlModifier);
    type(p.preview.FindBar1->edit(), QStringLiteral("PRODUTO 3 -"));
    // The product stands once in each of the 80 orders, hence 80 matches. The capitals typed here
    // also show that case is ignored.
    QCOMPARE(viewer->find().matchCount(), 80);
    QCOMPARE(viewer->find().currentMatch(), 0);
    QCOMPARE(p.preview.FindBar1->message(), QStringLiteral("1 de 80"));
    QCOMPARE(viewer->AbsolutePageNo(), 1);

    // Enter and F3 go forward, Shift+F3 back.
    QTest::keyClick(p.preview.FindBar1->edit(), Qt::Key_Return);
    QCOMPARE(p.preview.FindBar1->message(), QStringLiteral("2 de 80"));
    QTest::keyClick(p.preview.FindBar1->edit(), Qt::Key_F3);
    QCOMPARE(viewer->find().currentMatch(), 2);
    QTest::keyClick(p.preview.FindBar1->edit(), Qt::Key_F3, Qt::ShiftModifier);
    QTest::keyClick(p.preview.FindBar1->edit(), Qt::Key_F3, Qt::ShiftModifier);
    // Enter and F3 moved from 0 to 2, and two steps back lead to 0 again.
    QCOMPARE(viewer->find().currentMatch(), 0);

    // Back from the first wraps to the last, with a notice, on the last pages.
    QTest::keyClick(p.preview.FindBar1->edit(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(viewer->find().currentMatch(), 79);
    QVERIFY2(p.preview.FindBar1->message().startsWith(QStringLiteral("80 de 80 — ")), qPrintable(p.preview.FindBar1->message()));
    QVERIFY(p.preview.FindBar1->message().contains(QStringLiteral("continuando do fim")));
    // The match holds a page index from 0, so 1 is added to compare it with the viewer's page
    // number.
    QCOMPARE(viewer->AbsolutePageNo(), viewer->find().matches().constLast().page + 1);
    // Makes sure that wrapping really moved the view; the check above would also hold if all
    // matches were on page 1.
    QVERIFY(viewer->AbsolutePageNo() > 15);
    QCOMPARE(int(p.preview.NumEdit1->value()), viewer->AbsolutePageNo());

    // And on from the last to the first.
    QTest::keyClick(p.preview.FindBar1->edit(), Qt::Key_F3);
    QCOMPARE(viewer->find().currentMatch(), 0);
    QVERIFY(p.preview.FindBar1->message().contains(QStringLiteral("continuando do início")));
    QCOMPARE(viewer->AbsolutePageNo(), 1);

    // Every match is in a text that holds it, case aside.
    for (const TextMatch &match : viewer->find().matches()) {
        // A match is an address in the laid-out run: page, index of the text on that page, then
        // start and length. These must count characters of the original text, not of its folded
        // form, or mid() would cut out the wrong piece.
        const QString text = viewer->run()->page(match.page).texts[match.text].text;
        QCOMPARE(text.mid(match.start, match.length).toLower(), QStringLiteral("produto 3 -"));
    }

    // A text found nowhere.
    type(p.preview.FindBar1->edit(), QStringLiteral("não existe"));
    // The 80 earlier matches must be gone, not kept because the new text found none.
    QCOMPARE(viewer->find().matchCount(), 0);
    QCOMPARE(p.preview.FindBar1->message(), QStringLiteral("Não encontrado"));
}

void PreviewFindTest::closedBarGoesOnFromTheCurrentMatch_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<bool>("reportSetAgain");
    QTest::addColumn<int>("expectedMatch");
    QTest::addColumn<QString>("expectedMessage");
    // The test stands on match 1 when the bar closes, so forward gives 2, shown as "3 de 80", and
    // backward gives 0, shown as "1 de 80".
    QTest::newRow("F3 goes on") << false << false << 2 << "3 de 80";
    QTest::newRow("Shift+F3 goes back") << true << false << 0 << "1 de 80";
    // A report set again drops the search: F3 finds the text anew.
    QTest::newRow("F3 after the report was set again") << false << true << 0 << "1 de 80";
    // Backwards changes nothing here: a new search starts on its first match and does not step
    // back from it to match 79.
    QTest::newRow("Shift+F3 after the report was set again") << true << true << 0 << "1 de 80";
}

void PreviewFindTest::closedBarGoesOnFromTheCurrentMatch()
{
    QFETCH(bool, backwards);
    QFETCH(bool, reportSetAgain);
    QFETCH(int, expectedMatch);
    QFETCH(QString, expectedMessage);
    OpenPreview p;
    QVERIFY(p.open());
    ReportViewer *viewer = p.preview.ppViewer1;
    QTest::keyClick(p.preview.NumEdit1, Qt::Key_F, Qt::ControlModifier);
    type(p.preview.FindBar1->edit(), QStringLiteral("PRODUTO 3 -"));
    QTest::keyClick(p.preview.FindBar1->edit(), Qt::Key_Return);
    QCOMPARE(viewer->find().currentMatch(), 1);
    QTest::keyClick(p.preview.FindBar1->edit(), Qt::Key_Escape);
    QVERIFY(!p.preview.FindBar1->isVisible());
    QVERIFY(viewer->pageView()->highlights().isEmpty());
    if (reportSetAgain) {
        // The spy is made before the layout starts, so a layout that ends within the call is still
        // counted. Only if none was counted does the test wait, for up to 60 seconds.
        QSignalSpy finished(viewer, &ReportViewer::layoutFinished);
        viewer->setReport(p.report.get(), &p.data);
        viewer->PrintToDevices();
        QVERIFY(finished.count() > 0 || finished.wait(60000));
        // Shows that the old matches are gone before F3, so the 80 found later come from a new
        // search.
        QCOMPARE(viewer->find().matchCount(), 0);
    }

    // F3 goes where the user's key goes: to whatever holds the focus once the
    // bar has closed, not to a control picked by the test.
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QVERIFY(!p.preview.FindBar1->isAncestorOf(focused));
    QTest::keyClick(focused, Qt::Key_F3, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(p.preview.FindBar1->isVisible());
    // Closing the bar keeps its text, and this is what F3 searches for.
    QCOMPARE(p.preview.FindBar1->text(), QStringLiteral("PRODUTO 3 -"));
    QCOMPARE(viewer->find().matchCount(), 80);
    QCOMPARE(viewer->find().currentMatch(), expectedMatch);
    QCOMPARE(p.preview.FindBar1->message(), expectedMessage);
    QVERIFY(!viewer->pageView()->highlights().isEmpty());
}

void PreviewFindTest::accentsMatterOnlyWhenAsked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accents");
    QTest::addColumn<int>("matches");
    QTest::newRow("no accents typed, accents ignored") << "frigorifico" << false << 80;
    QTest::newRow("accents typed, accents ignored") << "FRIGORÍFICO" << false << 80;
    // The rows carry the accented word, so with accents on the plain spelling finds nothing. The
    // next row finds all 80 in lower case, as the option leaves case ignored.
    QTest::newRow("no accents typed, accents matter") << "frigorifico" << true << 0;
    QTest::newRow("accents typed, accents matter") << "frigorífico" << true << 80;
}

void PreviewFindTest::accentsMatterOnlyWhenAsked()
{
    QFETCH(QString, text);
    QFETCH(bool, accents);
    QFETCH(int, matches);
    OpenPreview p;
    QVERIFY(p.open());
    p.preview.FindBar1->open();
    // Set before typing, so the search that the typing starts already follows the option.
    p.preview.FindBar1->accents()->setChecked(accents);
    type(p.preview.FindBar1->edit(), text);
    QCOMPARE(p.preview.ppViewer1->find().matchCount(), matches);
}

void PreviewFindTest::currentMatchIsMarkedOnThePage()
{
    OpenPreview p;
    QVERIFY(p.open());
    p.preview.FindBar1->open();
    QVERIFY(savePicture(&p.preview, QStringLiteral("preview-before-find")));
    // The baseline: nothing on the unmarked page has a colour close to the mark, so pixels counted
    // later come from the mark itself.
    QCOMPARE(currentMarkPixels(p.preview.ppViewer1->pageView()), 0);
    type(p.preview.FindBar1->edit(), QStringLiteral("Produto 5 -"));
    // Two orders start on the first page: two marks, the first current.
    PageView *view = p.preview.ppViewer1->pageView();
    QVERIFY(view->highlights().size() >= 2);
    QVERIFY(savePicture(&p.preview, QStringLiteral("preview-find")));
    QVERIFY(currentMarkPixels(view) > 50);
    // The mark covers the found words on the paper, inside the detail line.
    const QRectF box = view->highlights().constFirst();
    // The limits are wide enough for differences in font metrics, yet rule out a mark over the
    // whole line.
    QVERIFY(box.width() > 10 && box.width() < 30);
    QVERIFY(box.height() > 2 && box.height() < 6);
}

void PreviewFindTest::findsWhilePagesAreStillLaidOut()
{
    // About 2,300 pages: still being laid out once the window is up, however
    // fast the machine.
    OpenPreview p(100000);
    QVERIFY(p.open(false));
    ReportViewer *viewer = p.preview.ppViewer1;
    QVERIFY(viewer->isBusy());
    // Taken before the search; a match on a later page shows that the search went on into pages
    // that did not exist yet.
    const int before = viewer->pageCount();
    p.preview.FindBar1->open();
    // The last order's number, found far beyond the pages laid out so far.
    type(p.preview.FindBar1->edit(), QStringLiteral("109999"));
    QCOMPARE(viewer->find().currentMatch(), 0);
    QVERIFY(viewer->AbsolutePageNo() > before);
    const TextMatch match = viewer->find().matches().constFirst();
    QCOMPARE(viewer->run()->page(match.page).texts[match.text].text, QStringLiteral("109999"));
    QSignalSpy finished(viewer, &ReportViewer::layoutFinished);
    // A layout that has already ended sends no further signal, so waiting for one would run into
    // the timeout.
    if (viewer->isBusy())
        QVERIFY(finished.wait(60000));
    // Once all pages are there the count is still 1: pages added after the match was found neither
    // repeat it nor drop it.
    QCOMPARE(viewer->find().matchCount(), 1);
}

// Supplies main() with an application object and runs the private slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PreviewFindTest)
#include "tst_previewfind.moc"
