/*
 * Carries a report to a QPrinter: one step copies the report's paper setup onto the printer, one
 * reads back which pages the dialog settled on, and one paints a fresh run. The class keeps no
 * state; what one step hands to the next travels in the QPrinter and the PageRange.
 */
#include "viewer/ReportPrintJob.h"

#include "reportengine/definition/Report.h"
#include "reportengine/layout/ReportRun.h"
#include "reportengine/painting/PagedDeviceTarget.h"

#include <QPageLayout>
#include <QPrinter>

namespace r209 {

void ReportPrintJob::preparePrinter(QPrinter &printer, const engine::Report &report)
{
    const QSizeF paper = report.pageSetup().paperSize;
    printer.setPageSize(QPageSize(paper, QPageSize::Millimeter));
    printer.setPageOrientation(paper.width() > paper.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true);
    if (!report.documentInfo().title.isEmpty())
        printer.setDocName(report.documentInfo().title);
}

engine::PageRange ReportPrintJob::chosenRange(const QPrinter &printer, int currentPage)
{
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        // A first page of 0 is Qt's way of saying no range was set; it falls through to the
        // default range, as AllPages does.
        if (printer.fromPage() > 0)
            return {printer.fromPage(), printer.toPage()};
        break;
    case QPrinter::CurrentPage:
        return {currentPage, currentPage};
    case QPrinter::AllPages:
    case QPrinter::Selection:
        break;
    }
    return {};
}

void ReportPrintJob::print(engine::Report &report, const engine::RowSource &rows, QPrinter &printer, engine::PageRange range)
{
    printer.setFullPage(true);
    engine::ReportRun run(report, rows);
    engine::PagedDeviceTarget target(printer);
    engine::paintRun(run, target, range);
}

} // namespace r209
