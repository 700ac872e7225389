#pragma once

#include "base/Progress.h"
#include "viewer/PreviewDocument.h"

#include <QStringList>

namespace r209::engine {
class ReportRun;
class RowSource;
} // namespace r209::engine

namespace r209 {

// Saving a report shown in the preview as PDF (the pages of the run, by the
// engine's own PDF writer), Excel workbook or CSV (the rows, in the
// document's table), by the extension, through ReportOutput as the tool
// writes: whole or not at all, never on the session's database.
class ReportSaver
{
public:
    enum class Format { Pdf, Xlsx, Csv };

    // The file dialog's filters, PDF first, and the format of a filter.
    static QStringList nameFilters();
    static Format formatOfFilter(const QString &filter);
    // By the file's extension; PDF for anything else.
    static Format formatOf(const QString &fileName);
    static QString extension(Format format);
    // The name offered: the document's base name (or the report's title)
    // with the format's extension, in the user's documents folder.
    static QString defaultFileName(const PreviewDocument &document, const QString &title, Format format = Format::Pdf);

    // False when `progress` cancelled; throws r209::Error.
    static bool save(engine::ReportRun &run, const engine::RowSource &rows, const PreviewDocument &document,
                     const QString &fileName, const Progress &progress = {});
};

} // namespace r209
