#pragma once

#include "reportengine/painting/RunPainter.h"

class QPrinter;

namespace r209::engine {
class Report;
class RowSource;
} // namespace r209::engine

namespace r209 {

// Printing a report, from the preview or from a report form: a new run of
// the report (its before-print handler fires again and the print time is
// the time of printing) painted on the printer by the engine's paintRun.
class ReportPrintJob
{
public:
    // Paper and orientation of the report, full-page mode (the engine
    // places everything from the paper's corner) and the job's name, the
    // report's title.
    static void preparePrinter(QPrinter &printer, const engine::Report &report);
    // The pages the print dialog chose: a range, the page shown, or all.
    static engine::PageRange chosenRange(const QPrinter &printer, int currentPage);
    // Runs the report again and prints `range`. Throws r209::Error when
    // nothing can be printed (a range past the last page) or the printer
    // fails, so a failed job never passes for printed.
    static void print(engine::Report &report, const engine::RowSource &rows, QPrinter &printer, engine::PageRange range);
};

} // namespace r209
