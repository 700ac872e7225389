/*
 * Drives the preview window as a user would, with keys, buttons, zoom items and thumbnails, and
 * checks the page shown, the scroll position, the focus and the files printed or saved. Most cases
 * build an OpenPreview, which hands a sample report and its rows to the viewer, and then call
 * open(), which shows the window and waits for the layout to end. Page counts are final only after
 * that wait. The cases about a layout still in progress set up the window themselves and look at
 * it from signals or timers.
 */
#include "ControlsTestSupport.h"
#include "SampleReport.h"
#include "ErrorMessage.h"

#include "viewer/PageThumbnailModel.h"
#include "viewer/PageView.h"
#include "viewer/ReportPrintJob.h"
#include "viewer/ReportViewer.h"
#include "viewer/TCF_Preview7.h"
#include "controls/TNumEdit.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace r209;
using namespace r209::test;

namespace {

// About twenty pages of sample rows.
constexpr int sampleRowCount = 800;

// A preview shown modelessly, so that a test can drive it; pages produced
// and laid out to the end.
struct OpenPreview
{
    // Connects report, rows and viewer but shows nothing; a test must call open() before it relies
    // on pages.
    explicit OpenPreview(int rows = sampleRowCount)
        : report(makeSampleReport())
        , data(sampleRows(rows))
    {
        // The handler keeps a pointer to this object, so an OpenPreview must stay where it was
        // built and not be copied or moved.
        report->setBeforePrint([this] { ++runs; });
        preview.resize(900, 600);
        preview.ppViewer1->setReport(report.get(), &data);
    }

    // Returns false if the window does not become active, the layout takes longer than 30 seconds
    // or no page comes out. It may be called again after the window was hidden, which starts a new
    // showing.
    bool open()
    {
        if (!showActive(&preview))
            return false;
        // The layout may already have ended while the window was being activated. Waiting then
        // would miss the signal and run into the timeout, so the spy is used only while the viewer
        // is busy.
        if (preview.ppViewer1->isBusy()) {
            QSignalSpy finished(preview.ppViewer1, &ReportViewer::layoutFinished);
            if (!finished.wait(30000))
                return false;
        }
        return preview.ppViewer1->pageCount() > 0;
    }

    // The viewer is given plain pointers to the report and the rows. Both are declared before the
    // preview, so they are destroyed after it; keep this order.
    std::unique_ptr<engine::Report> report;
    TableRowSource data;
    TCF_Preview7 preview;
    // How often the report's before-print handler ran, which tells whether pages were produced
    // anew.
    int runs = 0;
};

// Counts the page objects in the raw bytes of a PDF, without a PDF library. A file that cannot be
// opened gives -1, which no expected count can equal.
int pdfPageCount(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 turns each byte into one character, so binary streams in the file cannot upset the
    // decoding.
    const QString content = QString::fromLatin1(file.readAll());
    // The lookahead leaves out the /Pages nodes of the page tree: a three-page file with one such
    // node counts 3, not 4.
    return int(content.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

} // namespace

class PreviewTest : public QObject
{
    Q_OBJECT

private slots:
    void windowSettings();
    void executeShowsTheFirstPageWhileLayingOutTheRest();
    void pagesAreProducedOncePerShowing();
    // Qt Test calls a function ending in _data first and then runs the function of the same name
    // once for each row.
    void zoomItems_data();
    void zoomItems();
    void pageBoxKeys_data();
    void pageBoxKeys();
    void typedPageAndEnter();
    void fractionalPageIsAnError();
    void pageButtonsUpdateThePageBox();
    void menuShortcuts();
    void thumbnailsFollowThePages();
    void printDialogOffersTheShownPage();
    void printWhileLayingOutDoesNothing();
    void printingAndSavingPdf();
};

// Checks the window as constructed, before it has a report and without showing it.
void PreviewTest::windowSettings()
{
    TCF_Preview7 preview;
    QCOMPARE(preview.windowTitle(), QStringLiteral("Visualização"));
    QCOMPARE(preview.B_Sair->text(), QStringLiteral("&Sair"));
    QCOMPARE(preview.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
    QCOMPARE(preview.B_Imprime->text(), QStringLiteral("&Imprime"));
    QCOMPARE(preview.B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
    QCOMPARE(preview.Label2->text(), QStringLiteral("Paginação"));
    QCOMPARE(preview.Label3->text(), QStringLiteral("Zoom"));
    QCOMPARE(preview.SpeedButton3->toolTip(), QStringLiteral("Primeira página"));
    QCOMPARE(preview.SpeedButton4->toolTip(), QStringLiteral("Página anterior"));
    QCOMPARE(preview.SpeedButton5->toolTip(), QStringLiteral("Próxima página"));
    QCOMPARE(preview.SpeedButton6->toolTip(), QStringLiteral("Última página"));
    QCOMPARE(preview.NumEdit1->toolTip(), QStringLiteral("Ir para a página ..."));
    QCOMPARE(preview.NumEdit1->decimals(), 0);
    QCOMPARE(preview.NumEdit1->text(), QStringLiteral("1"));
    QCOMPARE(preview.NumEdit1->numberAlignment(), Qt::Alignment(Qt::AlignHCenter));
    // The placeholder that stands here until a report gives the label a page and a count.
    QCOMPARE(preview.L_Status->text(), QStringLiteral("..."));
    // Page numbers from 1000 on show their separator and still fit the box.
    preview.NumEdit1->setValue(10000);
    QCOMPARE(preview.NumEdit1->formattedText(), QStringLiteral("10.000"));
    // The number must leave more than 6 pixels of the box free for its frame and margins.
    QVERIFY(preview.NumEdit1->fontMetrics().horizontalAdvance(preview.NumEdit1->formattedText())
            < preview.NumEdit1->width() - 6);
    QCOMPARE(preview.AdrockComboBox1->toolTip(), QStringLiteral("Zoom"));

    // The order matters as well as the texts, because zoomItems picks its entries by index.
    QStringList items;
    for (int i = 0; i < preview.AdrockComboBox1->count(); ++i)
        items << preview.AdrockComboBox1->itemText(i);
    QCOMPARE(items, (QStringList{QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
                                 QStringLiteral("Tamanho Normal"), QStringLiteral("10%"), QStringLiteral("25%"),
                                 QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                                 QStringLiteral("150%")}));

    // Each action becomes text and shortcut joined by a bar, and each separator a dash, so one
    // comparison covers order, wording and keys.
    QStringList menu;
    for (QAction *item : preview.PopupMenu1->actions())
        menu << (item->isSeparator() ? QStringLiteral("-")
                                     : item->text() + QLatin1Char('|') + item->shortcut().toString());
    // The items of the original window, with Save and Find among them.
    QCOMPARE(menu, (QStringList{QStringLiteral("Imprime|Ctrl+P"), QStringLiteral("Salvar ...|Ctrl+S"), QStringLiteral("-"),
                                QStringLiteral("Ir para página ...|Ctrl+G"), QStringLiteral("Zoom|Ctrl+Z"),
                                QStringLiteral("Localizar ...|Ctrl+F"), QStringLiteral("Localizar próxima|F3"),
                                QStringLiteral("Localizar anterior|Shift+F3"), QStringLiteral("-"), QStringLiteral("Sair|Esc")}));
}

// Execute returns only once the window has closed, so everything about the open window is recorded
// by the two handlers below and checked afterwards.
void PreviewTest::executeShowsTheFirstPageWhileLayingOutTheRest()
{
    auto report = makeSampleReport();
    // Five times the usual rows, so that much of the layout is still ahead when the first page
    // appears.
    const TableRowSource rows = sampleRows(4000);
    int runs = 0;
    report->setBeforePrint([&runs] { ++runs; });

    TCF_Preview7 preview;
    bool firstPageWhileBusy = false;
    int pagesAtFirstPage = 0;
    bool firstSeen = false;
    // Only the first page change counts. Busy state and page count are taken at that moment, since
    // both will have changed by the time Execute returns.
    connect(preview.ppViewer1, &ReportViewer::pageChange, &preview, [&] {
        if (firstSeen)
            return;
        firstSeen = true;
        firstPageWhileBusy = preview.ppViewer1->isBusy();
        pagesAtFirstPage = preview.ppViewer1->pageCount();
    });

    bool focusInPageBox = false;
    QString status;
    bool closedByEscape = false;
    QTimer poll;
    // Does nothing until the window is visible and fully laid out, then runs its checks once and
    // closes the window.
    connect(&poll, &QTimer::timeout, &preview, [&] {
        if (!preview.isVisible() || preview.ppViewer1->isBusy() || preview.ppViewer1->pageCount() == 0)
            return;
        // Stopped before anything else, because the wait below processes events and another
        // timeout would enter this handler again.
        poll.stop();
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        focusInPageBox = preview.NumEdit1->hasFocus();
        status = preview.L_Status->text();
        savePicture(&preview, QStringLiteral("preview"));
        QTest::keyClick(preview.NumEdit1, Qt::Key_Escape);
        // If Escape did not work, the window is closed directly so that Execute can still return
        // and the failure is reported below.
        closedByEscape = !preview.isVisible();
        if (!closedByEscape)
            preview.close();
    });
    poll.start(20);
    preview.Execute(*report, rows);

    QVERIFY(firstSeen);
    QVERIFY2(firstPageWhileBusy, "the first page must be shown before the last is laid out");
    // The count seen at the first page must be below the final one, which shows that pages were
    // added after it.
    QVERIFY(pagesAtFirstPage < preview.ppViewer1->pageCount());
    QVERIFY(preview.ppViewer1->pageCount() > 50);
    QCOMPARE(runs, 1);
    QVERIFY(preview.Executed);
    QVERIFY(focusInPageBox);
    QCOMPARE(status, QStringLiteral("Página 1 de %1").arg(preview.ppViewer1->pageCount()));
    QVERIFY(closedByEscape);
}

// Moving the focus around must not run the report again, while hiding and reopening the window
// must run it exactly once more.
void PreviewTest::pagesAreProducedOncePerShowing()
{
    OpenPreview p;
    QVERIFY(p.open());
    QCOMPARE(p.runs, 1);
    QVERIFY(p.preview.NumEdit1->hasFocus());

    QTest::keyClick(p.preview.NumEdit1, Qt::Key_Tab);
    QVERIFY(p.preview.AdrockComboBox1->hasFocus());
    QTest::keyClick(p.preview.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(p.preview.NumEdit1->hasFocus());
    QCOMPARE(p.runs, 1);

    // A new showing asks for the pages again.
    p.preview.hide();
    // The second open() has to wait again, as the new showing lays the pages out afresh.
    QVERIFY(p.open());
    QCOMPARE(p.runs, 2);
}

void PreviewTest::zoomItems_data()
{
    // The item is an index into the zoom box, counted from 0 as in the list that windowSettings
    // checks.
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("percentage");

    using Z = ReportViewer::ZoomSetting;
    // For page width and whole page the percentage is only a filler; zoomItems compares it for
    // percentage settings alone.
    QTest::newRow("page width") << 0 << int(Z::PageWidth) << 100;
    QTest::newRow("whole page") << 1 << int(Z::WholePage) << 100;
    QTest::newRow("normal size") << 2 << int(Z::Percentage) << 100;
    // 25% is the smallest zoom expected of the viewer, so the 10% entry ends there.
    QTest::newRow("10% shows at 25%") << 3 << int(Z::Percentage) << 25;
    QTest::newRow("50%") << 5 << int(Z::Percentage) << 50;
    QTest::newRow("150%") << 8 << int(Z::Percentage) << 150;
}

void PreviewTest::zoomItems()
{
    QFETCH(int, item);
    QFETCH(int, setting);
    QFETCH(int, percentage);

    OpenPreview p;
    QVERIFY(p.open());
    QComboBox *zoom = p.preview.AdrockComboBox1;
    // Ctrl+Z moves the focus to the zoom box first, so that its return to the page box after the
    // choice can be seen.
    QTest::keyClick(p.preview.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(zoom->hasFocus());

    if (item == 0) {
        // Start from another zoom so that the item has something to change.
        zoom->setCurrentIndex(1);
        emit zoom->activated(1);
    }
    zoom->setCurrentIndex(item);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // has to emit it.
    emit zoom->activated(item);

    QCOMPARE(int(p.preview.ppViewer1->zoomSetting()), setting);
    if (setting == int(ReportViewer::ZoomSetting::Percentage))
        QCOMPARE(p.preview.ppViewer1->ZoomPercentage(), percentage);
    QVERIFY(p.preview.NumEdit1->hasFocus());

    // The paging keys act at once.
    QTest::keyClick(p.preview.NumEdit1, Qt::Key_End, Qt::ControlModifier);
    // The last page is reached by one key press straight after the zoom choice, without clicking
    // into the page box.
    QCOMPARE(p.preview.ppViewer1->AbsolutePageNo(), p.preview.ppViewer1->pageCount());
}

void PreviewTest::pageBoxKeys_data()
{
    // As with the expected page, 0 stands for the last page, whose number is not known until the
    // layout is done.
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QString>("startAt"); // top, bottom
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expectedPage"); // 0: the last page
    QTest::addColumn<QString>("expectedAt"); // top, bottom, step, tenSteps, stepUp

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    // The plain string literals are stored as QString, matching the column type.
    QTest::newRow("Ctrl+End goes to the last page") << 1 << "top" << int(Qt::Key_End) << ctrl << 0 << "top";
    QTest::newRow("End scrolls to the bottom of the page") << 1 << "top" << int(Qt::Key_End) << none << 1 << "bottom";
    QTest::newRow("Ctrl+Shift+End only scrolls")
        << 1 << "top" << int(Qt::Key_End) << int(Qt::ControlModifier | Qt::ShiftModifier) << 1 << "bottom";
    QTest::newRow("Ctrl+Home goes to the first page") << 3 << "bottom" << int(Qt::Key_Home) << ctrl << 1 << "top";
    QTest::newRow("Home scrolls to the top of the page") << 3 << "bottom" << int(Qt::Key_Home) << none << 3 << "top";
    // Page Down and Page Up turn the page only when the view is already at the edge they move
    // towards; elsewhere they scroll by ten steps, as the next row expects.
    QTest::newRow("Page Down at the bottom shows the next top")
        << 2 << "bottom" << int(Qt::Key_PageDown) << none << 3 << "top";
    QTest::newRow("Page Down inside the page scrolls") << 2 << "top" << int(Qt::Key_PageDown) << none << 2 << "tenSteps";
    QTest::newRow("Page Up at the top shows the previous bottom")
        << 3 << "top" << int(Qt::Key_PageUp) << none << 2 << "bottom";
    QTest::newRow("Page Up at the top of the first page stays") << 1 << "top" << int(Qt::Key_PageUp) << none << 1 << "top";
    // With the row before it, this covers both ends of the document, where there is no page to
    // turn to and nothing may move.
    QTest::newRow("Page Down at the bottom of the last page stays")
        << 0 << "bottom" << int(Qt::Key_PageDown) << none << 0 << "bottom";
    QTest::newRow("Down scrolls one step") << 2 << "top" << int(Qt::Key_Down) << none << 2 << "step";
    QTest::newRow("Up scrolls one step back") << 2 << "bottom" << int(Qt::Key_Up) << none << 2 << "stepUp";
}

// Puts the viewer at a given page and scroll position, sends one key to the page box and compares
// where the viewer ends up.
void PreviewTest::pageBoxKeys()
{
    QFETCH(int, startPage);
    QFETCH(QString, startAt);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expectedPage);
    QFETCH(QString, expectedAt);

    OpenPreview p;
    QVERIFY(p.open());
    ReportViewer *viewer = p.preview.ppViewer1;
    QScrollBar *vertical = viewer->verticalScrollBar();
    const int last = viewer->pageCount();
    viewer->GotoPage(startPage == 0 ? last : startPage);
    // With ten steps or fewer of scroll range, Page Down from the top would stop at the bottom,
    // and tenSteps could not be told from bottom.
    QVERIFY2(vertical->maximum() > 10 * vertical->singleStep(), "the page must be taller than the view");
    // Set after GotoPage, so the start does not depend on where that call leaves the scroll bar.
    vertical->setValue(startAt == QLatin1String("top") ? 0 : vertical->maximum());

    // The key goes to the page box and not to the viewer, because the focus stays in the box and
    // it has to pass paging keys on.
    QTest::keyClick(p.preview.NumEdit1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(viewer->AbsolutePageNo(), expectedPage == 0 ? last : expectedPage);
    const int step = vertical->singleStep();
    // Worked out after the key, from the scroll range of the page now shown. With a step of 20 and
    // a maximum of 600, tenSteps is 200 and stepUp is 580.
    const int expectedPosition = expectedAt == QLatin1String("top")      ? 0
                               : expectedAt == QLatin1String("bottom")   ? vertical->maximum()
                               : expectedAt == QLatin1String("step")     ? step
                               : expectedAt == QLatin1String("tenSteps") ? 10 * step
                                                                         : vertical->maximum() - step;
    QCOMPARE(vertical->value(), expectedPosition);
    QVERIFY(p.preview.NumEdit1->hasFocus());
    // The box must follow the page even when a key and not typing changed it.
    QCOMPARE(p.preview.NumEdit1->value(), (long double)viewer->AbsolutePageNo());
}

void PreviewTest::typedPageAndEnter()
{
    OpenPreview p;
    QVERIFY(p.open());
    BeepCounter beeps;
    // The carriage return plays the part of Enter and confirms the number.
    typeKeys(p.preview.NumEdit1, QStringLiteral("3\r"));
    QCOMPARE(p.preview.ppViewer1->AbsolutePageNo(), 3);
    QVERIFY(p.preview.NumEdit1->hasFocus());
    // The number is left selected, so the next digit typed replaces it.
    QCOMPARE(p.preview.NumEdit1->selectedText(), QStringLiteral("3"));
    QCOMPARE(beeps.count(), 1); // the Enter character itself

    // Beyond the last page: the last page, and the box says which.
    typeKeys(p.preview.NumEdit1, QStringLiteral("9999\r"));
    // A number past the end is limited to the page count and not refused.
    QCOMPARE(p.preview.ppViewer1->AbsolutePageNo(), p.preview.ppViewer1->pageCount());
    QCOMPARE(int(p.preview.NumEdit1->value()), p.preview.ppViewer1->pageCount());

    // Leaving the box also goes to the typed page.
    typeKeys(p.preview.NumEdit1, QStringLiteral("2"));
    QTest::keyClick(p.preview.NumEdit1, Qt::Key_Tab);
    QCOMPARE(p.preview.ppViewer1->AbsolutePageNo(), 2);
}

void PreviewTest::fractionalPageIsAnError()
{
    OpenPreview p;
    QVERIFY(p.open());
    p.preview.ppViewer1->GotoPage(4);
    // The comma is the decimal separator here, so the text is a valid number but not a whole one.
    p.preview.NumEdit1->setText(QStringLiteral("2,5"));
    // Must exist before the key press, because the error box opens modally during it.
    ModalCatcher boxes;
    QTest::keyClick(p.preview.NumEdit1, Qt::Key_Return);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("'2,5' não é um valor inteiro válido.")});
    // The rejected entry leaves the viewer on the page it was showing.
    QCOMPARE(p.preview.ppViewer1->AbsolutePageNo(), 4);
}

void PreviewTest::pageButtonsUpdateThePageBox()
{
    OpenPreview p;
    QVERIFY(p.open());
    ReportViewer *viewer = p.preview.ppViewer1;
    // Eleven clicks from page 1 lead to page 12, so a shorter report would stop early.
    QVERIFY(viewer->pageCount() >= 12);

    p.preview.SpeedButton6->click();
    QCOMPARE(viewer->AbsolutePageNo(), viewer->pageCount());
    p.preview.SpeedButton3->click();
    QCOMPARE(viewer->AbsolutePageNo(), 1);
    for (int i = 0; i < 11; ++i)
        p.preview.SpeedButton5->click();
    QCOMPARE(viewer->AbsolutePageNo(), 12);
    QCOMPARE(p.preview.NumEdit1->text(), QStringLiteral("12"));
    p.preview.SpeedButton4->click();
    QCOMPARE(p.preview.NumEdit1->text(), QStringLiteral("11"));
    QCOMPARE(p.preview.L_Status->text(), QStringLiteral("Página 11 de %1").arg(viewer->pageCount()));
}

void PreviewTest::menuShortcuts()
{
    OpenPreview p;
    QVERIFY(p.open());
    // The shortcuts are sent to whichever box has the focus, to show that they work from both.
    QTest::keyClick(p.preview.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(p.preview.AdrockComboBox1->hasFocus());
    QTest::keyClick(p.preview.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(p.preview.NumEdit1->hasFocus());
    QTest::keyClick(p.preview.NumEdit1, Qt::Key_Escape);
    QVERIFY(!p.preview.isVisible());
}

void PreviewTest::thumbnailsFollowThePages()
{
    OpenPreview p;
    QVERIFY(p.open());
    ReportViewer *viewer = p.preview.ppViewer1;
    QAbstractItemModel *model = viewer->thumbnails()->model();
    QCOMPARE(model->rowCount(), viewer->pageCount());
    // A thumbnail must really be drawn, not just have a row in the model.
    QVERIFY(!model->data(model->index(0, 0), Qt::DecorationRole).value<QPixmap>().isNull());

    // Rows count from 0 and pages from 1, so row 4 is page 5, and page 7 below selects row 6.
    emit viewer->thumbnails()->clicked(model->index(4, 0));
    QCOMPARE(viewer->AbsolutePageNo(), 5);
    QCOMPARE(p.preview.NumEdit1->text(), QStringLiteral("5"));
    viewer->GotoPage(7);
    QCOMPARE(viewer->thumbnails()->currentIndex().row(), 6);
}

void PreviewTest::printDialogOffersTheShownPage()
{
    OpenPreview p;
    QVERIFY(p.open());
    p.preview.ppViewer1->GotoPage(6);
    QPrinter printer;
    // The dialog is created and read but never run, so nothing blocks the test.
    auto dialog = p.preview.ppViewer1->createPrintDialog(printer);
    QVERIFY(dialog->testOption(QAbstractPrintDialog::PrintCurrentPage));
    QVERIFY(dialog->testOption(QAbstractPrintDialog::PrintToFile));
    QVERIFY(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
    QCOMPARE(dialog->minPage(), 1);
    QCOMPARE(dialog->maxPage(), p.preview.ppViewer1->pageCount());
}

void PreviewTest::printWhileLayingOutDoesNothing()
{
    auto report = makeSampleReport();
    // Enough rows that the pages are still being laid out once the window
    // is up, however fast the machine.
    const TableRowSource rows = sampleRows(100000);
    TCF_Preview7 preview;
    // Set up by hand because open() would wait for the very layout that must still be running.
    preview.ppViewer1->setReport(report.get(), &rows);
    QVERIFY(showActive(&preview));
    // A precondition: with the layout finished, the checks below would say nothing about a busy
    // viewer.
    QVERIFY(preview.ppViewer1->isBusy());

    // Anything that opens modally is recorded and closed.
    QStringList opened;
    QTimer poll;
    // A modal dialog would hold up the click that opened it. The timer still fires inside the
    // dialog's event loop, notes its class and closes it, so the test goes on and fails with the
    // name.
    connect(&poll, &QTimer::timeout, &preview, [&opened] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened << QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    poll.start(5);
    // Printing is tried by both routes, the button and the shortcut.
    preview.B_Imprime->click();
    QTest::keyClick(preview.NumEdit1, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(opened.isEmpty());
    QVERIFY(preview.isVisible());
}

void PreviewTest::printingAndSavingPdf()
{
    OpenPreview p;
    QVERIFY(p.open());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    // The printer as the print dialog leaves it: pages 2 to 4 into a PDF file.
    QPrinter printer(QPrinter::HighResolution);
    ReportPrintJob::preparePrinter(printer, *p.preview.ppViewer1->report());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("impresso.pdf")));
    printer.setPrintRange(QPrinter::PageRange);
    // Both ends are included, so 2 to 4 prints three pages.
    printer.setFromTo(2, 4);
    // An empty error text means that printing raised nothing.
    QCOMPARE(errorOf([&] { p.preview.ppViewer1->print(printer); }), QString());
    QCOMPARE(pdfPageCount(folder.filePath(QStringLiteral("impresso.pdf"))), 3);

    // The page shown only.
    p.preview.ppViewer1->GotoPage(5);
    printer.setOutputFileName(folder.filePath(QStringLiteral("pagina.pdf")));
    // The same printer is reused, so this must override the range of 2 to 4 set above; otherwise
    // three pages would come out again.
    printer.setPrintRange(QPrinter::CurrentPage);
    QCOMPARE(errorOf([&] { p.preview.ppViewer1->print(printer); }), QString());
    QCOMPARE(pdfPageCount(folder.filePath(QStringLiteral("pagina.pdf"))), 1);

    const QString saved = folder.filePath(QStringLiteral("relatorio.pdf"));
    QVERIFY(p.preview.ppViewer1->saveAs(saved, {}));
    // Saving takes the whole report, whatever page is shown.
    QCOMPARE(pdfPageCount(saved), p.preview.ppViewer1->pageCount());

    // The folder nao is never created, so the save must fail with an error that names the path in
    // the platform's own form.
    const QString missing = folder.filePath(QStringLiteral("nao/existe/x.pdf"));
    QCOMPARE(errorOf([&] { p.preview.ppViewer1->saveAs(missing, {}); }),
             QStringLiteral("Não foi possível gravar o arquivo %1: a pasta não existe")
                 .arg(QDir::toNativeSeparators(missing)));
}

// The full main is needed, since widgets require a QApplication.
QTEST_MAIN(PreviewTest)
#include "tst_preview.moc"
