// Finding text in a long preview, measured.
//
//   bench_find [pages]          (default 3000 pages of the sample report)
//
// Runs offscreen unless a display is set. Prints:
// - the time to lay out every page (for scale);
// - the preview's find on the laid-out pages: the first match of a text on
//   the last page (every page searched before it), the first match of an
//   accented text typed without its accents, and every match of a text
//   found on each page (the "n de m" count);
// - the first match of a text on the first page in a preview that has
//   only just shown its first page.
// The goal: the first match in a 3,000-page report well under a second.

#include "SampleReport.h"

#include "reportengine/layout/ReportRun.h"
#include "viewer/ReportViewer.h"
#include "viewer/TCF_Preview7.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace r209;

namespace {

// The sample report lays out 40 rows a page (order headers and totals included).
constexpr int rowsPerPage = 40;

double seconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

void report(const char *what, const QElapsedTimer &timer, const ReportViewer &viewer)
{
    const ReportFind &find = viewer.find();
    std::printf("%-44s %8.3f s  (%d matches, current on page %d)\n", what, seconds(timer), find.matchCount(),
                find.currentMatch() >= 0 ? find.matches().at(find.currentMatch()).page + 1 : 0);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3000;
    const auto definition = test::makeSampleReport();
    const test::TableRowSource rows = test::sampleRows(qsizetype(pages) * rowsPerPage);

    TCF_Preview7 preview;
    preview.resize(1000, 750);
    ReportViewer &viewer = *preview.ppViewer1;
    viewer.setReport(definition.get(), &rows);
    preview.show();
    QElapsedTimer timer;
    timer.start();
    viewer.PrintToDevices();
    // Laid out as on screen: the viewer's own slices between events.
    while (viewer.isBusy())
        QCoreApplication::processEvents();
    std::printf("layout of %d pages                         %8.3f s\n", viewer.run()->pageCount(), seconds(timer));
    viewer.FirstPage();

    // The last order's number: on the last page only.
    const QString lastOrder = QString::number(100000 + (rows.rowCount() - 1) / 10);
    timer.restart();
    viewer.findText(lastOrder, false);
    report("first match on the last page", timer, viewer);

    viewer.FirstPage();
    timer.restart();
    viewer.findText(QStringLiteral("FRIGORIFICO CLIENTE 97 LTDA"), false);
    report("first match, accents ignored", timer, viewer);

    viewer.FirstPage();
    timer.restart();
    viewer.findText(QStringLiteral("produto 3 -"), false);
    report("a text on every page, all matches counted", timer, viewer);

    timer.restart();
    for (int i = 0; i < 100; ++i)
        viewer.findNext();
    std::printf("%-44s %8.3f s\n", "100 times F3", seconds(timer));

    // A fresh preview: only the first page laid out when the search starts.
    TCF_Preview7 fresh;
    fresh.resize(1000, 750);
    fresh.ppViewer1->setReport(definition.get(), &rows);
    fresh.show();
    fresh.ppViewer1->PrintToDevices();
    timer.restart();
    fresh.ppViewer1->findText(QStringLiteral("Produto 7 -"), false);
    report("first match while laying out (fresh preview)", timer, *fresh.ppViewer1);
    std::printf("pages laid out by then: %d\n", fresh.ppViewer1->pageCount());
    return 0;
}
