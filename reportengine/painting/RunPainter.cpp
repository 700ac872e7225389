/*
 * Feeds the pages of a run to a target one at a time, laying each out just before it is painted.
 * paintRun checks the range, then takes each page through beginPage, scaling, painting and endPage
 * in that order, and closes the job with finish. A step the target refuses ends in fail, which
 * abandons the job and throws.
 */
#include "reportengine/painting/RunPainter.h"

#include "base/Error.h"
#include "reportengine/layout/ReportRun.h"
#include "reportengine/painting/PagePainter.h"
#include "reportengine/painting/PageTarget.h"

#include <QPainter>

namespace r209::engine {

namespace {

// True once page `number` (1-based) is laid out; false when the run ends before it.
bool layOutUpTo(ReportRun &run, int number)
{
    while (run.pageCount() < number && !run.isFinished())
        run.layoutNextPage();
    return run.pageCount() >= number;
}

[[noreturn]] void fail(PageTarget &target)
{
    // The text is taken first, so nothing abandon() does to the target can change what is thrown.
    const QString error = target.errorString();
    target.abandon();
    throw Error(error);
}

} // namespace

bool paintRun(ReportRun &run, PageTarget &target, PageRange range, const Progress &progress)
{
    const int from = qMax(1, range.from);
    if (range.to > 0 && range.to < from)
        throw Error(QStringLiteral("A página final (%1) é anterior à inicial (%2).").arg(range.to).arg(from));
    if (!layOutUpTo(run, from))
        throw Error(QStringLiteral("Nada foi impresso: a faixa pedida começa na página %1, e o relatório tem %2.")
                        .arg(from)
                        .arg(run.pageCount() == 1 ? QStringLiteral("uma página") : QStringLiteral("%1 páginas").arg(run.pageCount())));

    const double scale = pixelsPerMillimetre(target.dotsPerInch());
    int painted = 0;
    for (int number = from; range.to == 0 || number <= range.to; ++number) {
        if (!layOutUpTo(run, number))
            break;
        QPainter *painter = target.beginPage();
        if (!painter)
            fail(target);
        painter->scale(scale, scale);
        paintPage(run.page(number - 1), *painter);
        if (!target.endPage())
            fail(target);
        ++painted;
        if (progress) {
            const int last = range.to > 0 ? range.to : run.isFinished() ? run.pageCount() : 0;
            // Once the run is finished the range is cut at its last page: 3 to 10 of 6 pages gives
            // min(10, 6) - 3 + 1 = 4. Before that the same range reports 8.
            const int total = last > 0 ? qMin(last, run.isFinished() ? run.pageCount() : last) - from + 1 : 0;
            if (!progress(painted, total)) {
                target.abandon();
                return false;
            }
        }
    }
    if (!target.finish())
        fail(target);
    return true;
}

} // namespace r209::engine
