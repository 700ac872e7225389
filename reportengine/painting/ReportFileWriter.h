#pragma once

#include <QString>

namespace r209::engine {

class ReportRun;

// Writing a run's pages to files. Pages not yet laid out are laid out on
// the way. Both need a QGuiApplication (fonts). They return false and set
// `error` when the file cannot be written.
class ReportFileWriter
{
public:
    // One PDF with one page per laid-out page; fonts embedded as subsets.
    // The pages' display lists are written directly (pdf::PdfReportWriter);
    // paintPage on a QPdfWriter gives the same picture, several times slower.
    static bool writePdf(ReportRun &run, const QString &fileName, QString *error = nullptr);
    // One PNG per page, "page-0001.png" … in `folder`, at `dotsPerInch`.
    static bool writePngs(ReportRun &run, const QString &folder, int dotsPerInch = 96, QString *error = nullptr);
};

} // namespace r209::engine
