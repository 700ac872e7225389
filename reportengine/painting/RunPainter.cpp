#include "reportengine/painting/RunPainter.h"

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

PaintRunResult failed(PageTarget &target, int painted, const QString &error)
{
    target.abandon();
    return {PaintRunResult::Outcome::Failed, painted, error};
}

} // namespace

PaintRunResult paintRun(ReportRun &run, PageTarget &target, PageRange range, const PaintProgress &progress)
{
    const int from = qMax(1, range.from);
    if (range.to > 0 && range.to < from)
        return {PaintRunResult::Outcome::Failed, 0,
                QStringLiteral("A página final (%1) é anterior à inicial (%2).").arg(range.to).arg(from)};
    if (!layOutUpTo(run, from))
        return {PaintRunResult::Outcome::Failed, 0,
                QStringLiteral("Nada foi impresso: a faixa pedida começa na página %1, e o relatório tem %2.")
                    .arg(from)
                    .arg(run.pageCount() == 1 ? QStringLiteral("uma página")
                                               : QStringLiteral("%1 páginas").arg(run.pageCount()))};

    const double scale = pixelsPerMillimetre(target.dotsPerInch());
    int painted = 0;
    for (int number = from; range.to == 0 || number <= range.to; ++number) {
        if (!layOutUpTo(run, number))
            break;
        QPainter *painter = target.beginPage();
        if (!painter)
            return failed(target, painted, target.errorString());
        painter->scale(scale, scale);
        paintPage(run.page(number - 1), *painter);
        if (!target.endPage())
            return failed(target, painted, target.errorString());
        ++painted;
        if (progress) {
            const int last = range.to > 0 ? range.to : run.isFinished() ? run.pageCount() : 0;
            const int total = last > 0 ? qMin(last, run.isFinished() ? run.pageCount() : last) - from + 1 : 0;
            if (!progress(painted, total)) {
                target.abandon();
                return {PaintRunResult::Outcome::Cancelled, painted, {}};
            }
        }
    }
    if (!target.finish())
        return failed(target, painted, target.errorString());
    return {PaintRunResult::Outcome::Painted, painted, {}};
}

} // namespace r209::engine
