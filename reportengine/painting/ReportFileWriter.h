#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace r209::engine {

class ReportRun;

// Writing a run's pages to files. Pages not yet laid out are laid out on
// the way. Both need a QGuiApplication (fonts). They return false and set
// `error` when the file cannot be written. A PDF carries the report's
// document information and the run's print time as its creation date.
// Every file is written whole to a temporary file beside it and renamed over
// the target when complete: a failure leaves the earlier file as it was.
class ReportFileWriter
{
public:
    // Called after each page written with the pages written so far; false
    // cancels the writing.
    using Progress = std::function<bool(int pagesWritten)>;

    // One PDF with one page per laid-out page; fonts embedded as subsets.
    // The pages' display lists are written directly (pdf::PdfReportWriter);
    // paintPage on a QPdfWriter gives the same picture, several times slower.
    // False with `error` empty when `progress` cancelled.
    static bool writePdf(ReportRun &run, const QString &fileName, QString *error = nullptr, const Progress &progress = {});
    // The same into `device`, open for writing (a QSaveFile, say). False
    // with `error` empty when `progress` cancelled.
    static bool writePdf(ReportRun &run, QIODevice &device, const Progress &progress, QString *error = nullptr);
    // One PNG per page, "page-0001.png" … in `folder`, at `dotsPerInch`.
    // The pages are written into a new folder that replaces `folder` whole
    // only when every page is written (PageFolder): a failure leaves the
    // earlier pages. Afterwards the folder holds exactly this run's pages
    // and the other files it held. False with `error` empty when
    // `progress` cancelled.
    static bool writePngs(ReportRun &run, const QString &folder, int dotsPerInch = 96, QString *error = nullptr,
                          const Progress &progress = {});
    // Checks that a folder of pages can be made in place of `folder`, so a
    // caller can refuse a bad folder before writing anything else.
    static bool preparePngFolder(const QString &folder, QString *error = nullptr);
};

} // namespace r209::engine
