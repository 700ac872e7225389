// Preview of a long report, measured.
//
//   bench_preview [rows]          (default 100000 rows, about 2,500 pages)
//
// Runs offscreen unless a display is set. Prints:
// - the time from the preview request to the first page rendered on screen
//   (rows already in memory), and how many pages were laid out by then;
// - the time to lay out every page, and the process's resident memory
//   before the preview, after the first page and after the layout;
// - paging through every page (each one painted): resident memory at the
//   start, the highest and at the end, and what the page caches hold.
// The goal: first page under 0.5 s; memory that stays flat while paging.

#include "SampleReport.h"

#include "viewer/PageThumbnailModel.h"
#include "viewer/PageView.h"
#include "viewer/ReportViewer.h"
#include "viewer/TCF_Preview7.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

using namespace r209;

namespace {

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qsizetype rowCount = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100000;

    auto report = test::makeSampleReport();
    // Held in memory, as a query result is held when the report starts:
    // the benchmark times the preview, not the rows.
    const test::TableRowSource rows = test::sampleRows(rowCount);
    const double rssBefore = residentMegabytes();
    say(QStringLiteral("rows in memory: %1, resident %2 MB").arg(rowCount).arg(rssBefore, 0, 'f', 1));

    TCF_Preview7 preview;
    preview.resize(1280, 1000);
    ReportViewer *viewer = preview.ppViewer1;
    viewer->setReport(report.get(), &rows);

    // Request to first page on screen.
    QElapsedTimer clock;
    clock.start();
    bool firstShown = false;
    qint64 firstPageMs = 0;
    int pagesAtFirst = 0;
    QObject::connect(viewer, &ReportViewer::pageChange, &preview, [&] {
        if (firstShown)
            return;
        firstShown = true;
        viewer->pageView()->viewport()->repaint();
        firstPageMs = clock.elapsed();
        pagesAtFirst = viewer->pageCount();
    });
    preview.show();
    while (!firstShown)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double rssFirst = residentMegabytes();
    say(QStringLiteral("first page on screen: %1 ms (pages laid out by then: %2), resident %3 MB")
            .arg(firstPageMs).arg(pagesAtFirst).arg(rssFirst, 0, 'f', 1));

    while (viewer->isBusy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const int pages = viewer->pageCount();
    const double rssLaidOut = residentMegabytes();
    say(QStringLiteral("all %1 pages laid out: %2 ms after the request, resident %3 MB")
            .arg(pages).arg(clock.elapsed()).arg(rssLaidOut, 0, 'f', 1));

    // Paging through every page, each painted as the user would see it.
    QElapsedTimer paging;
    paging.start();
    double rssHighest = rssLaidOut;
    double rssAfterFirstHundred = 0;
    for (int page = 1; page <= pages; ++page) {
        viewer->GotoPage(page);
        viewer->pageView()->viewport()->repaint();
        if (page % 25 == 0) {
            // Lets the thumbnail list paint the pictures it now shows.
            QCoreApplication::processEvents();
            viewer->thumbnails()->viewport()->repaint();
            rssHighest = std::max(rssHighest, residentMegabytes());
        }
        if (page == 100)
            rssAfterFirstHundred = residentMegabytes();
        if (page % 500 == 0)
            say(QStringLiteral("  page %1: resident %2 MB").arg(page).arg(residentMegabytes(), 0, 'f', 1));
    }
    const double rssEnd = residentMegabytes();
    say(QStringLiteral("paged through %1 pages in %2 ms (%3 ms a page)")
            .arg(pages).arg(paging.elapsed()).arg(double(paging.elapsed()) / std::max(1, pages), 0, 'f', 2));
    say(QStringLiteral("resident while paging: after page 100 %1 MB, highest %2 MB, at the end %3 MB")
            .arg(rssAfterFirstHundred, 0, 'f', 1).arg(rssHighest, 0, 'f', 1).arg(rssEnd, 0, 'f', 1));
    say(QStringLiteral("page cache: %1 pictures, %2 MB")
            .arg(viewer->pageView()->cache().count())
            .arg(double(viewer->pageView()->cache().bytes()) / (1024.0 * 1024.0), 0, 'f', 1));
    return 0;
}
