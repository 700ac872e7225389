#pragma once

#include "base/Progress.h"

#include <QString>

class QIODevice;

namespace r209::engine {

class ReportRun;

// A run's pages as files. Pages not yet laid out are laid out on the way.
// Both need a QGuiApplication (fonts). `progress` hears after each page the
// pages written and, once the run is finished, their total (0 before).
// Both return false when `progress` cancelled and throw r209::Error when
// the pages cannot be written.
class ReportFileWriter
{
public:
    // One PDF with one page per laid-out page into `device`, open for
    // writing (a whole file's, see WholeFile); fonts embedded as subsets.
    // The pages' display lists are written directly (pdf::PdfReportWriter);
    // paintPage on a QPdfWriter gives the same picture, several times
    // slower. The PDF carries the report's document information and the
    // run's print time as its creation date.
    static bool writePdf(ReportRun &run, QIODevice &device, const Progress &progress = {});
    // One PNG per page, "page-0001.png" … in `folder` (made when missing),
    // at `dotsPerInch`, each written whole; then the page files of an
    // earlier, longer run past the last page are removed. A failure or a
    // cancel leaves the pages written so far.
    static bool writePngs(ReportRun &run, const QString &folder, int dotsPerInch, const Progress &progress = {});
};

} // namespace r209::engine
