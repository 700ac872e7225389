#include "reportengine/painting/ReportFileWriter.h"

#include "reportengine/definition/Report.h"
#include "reportengine/files/FileErrorText.h"
#include "reportengine/files/PageFolder.h"
#include "reportengine/layout/ReportRun.h"
#include "reportengine/painting/ImageFileTarget.h"
#include "reportengine/painting/RunPainter.h"
#include "reportengine/pdf/PdfReportWriter.h"

#include <QDir>
#include <QIODevice>

namespace r209::engine {

namespace {

// The page at `index` once it is laid out; nullptr after the last page.
const LaidOutPage *pageAt(ReportRun &run, int index)
{
    while (index >= run.pageCount() && !run.isFinished())
        run.layoutNextPage();
    return index < run.pageCount() ? &run.page(index) : nullptr;
}

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

// The report's handlers may set the document information when the run
// starts, so the first page is laid out before it is read.
void setDocumentInfo(ReportRun &run, pdf::PdfReportWriter &writer)
{
    pageAt(run, 0);
    writer.setDocumentInfo(run.report().documentInfo(), run.printDateTime());
}

// Every page of the run into `writer`; false when cancelled.
bool addPages(ReportRun &run, pdf::PdfReportWriter &writer, const ReportFileWriter::Progress &progress)
{
    for (int index = 0;; ++index) {
        const LaidOutPage *page = pageAt(run, index);
        if (!page)
            return true;
        writer.addPage(*page);
        if (progress && !progress(index + 1))
            return false;
    }
}

} // namespace

bool ReportFileWriter::writePdf(ReportRun &run, const QString &fileName, QString *error, const Progress &progress)
{
    pdf::PdfReportWriter writer(fileName);
    setDocumentInfo(run, writer);
    if (!writer.begin()) {
        setError(error, FileErrorText::writeFailed(fileName, writer.errorString()));
        return false;
    }
    // Cancelled: the writer's temporary file goes with it.
    if (!addPages(run, writer, progress)) {
        setError(error, QString());
        return false;
    }
    if (!writer.finish()) {
        setError(error, FileErrorText::writeFailed(fileName, writer.errorString()));
        return false;
    }
    return true;
}

bool ReportFileWriter::writePdf(ReportRun &run, QIODevice &device, const Progress &progress, QString *error)
{
    pdf::PdfReportWriter writer(device);
    setDocumentInfo(run, writer);
    if (!writer.begin()) {
        setError(error, QStringLiteral("Não foi possível gravar o PDF: %1").arg(writer.errorString()));
        return false;
    }
    if (!addPages(run, writer, progress)) {
        setError(error, QString());
        return false;
    }
    if (!writer.finish()) {
        setError(error, QStringLiteral("Não foi possível gravar o PDF: %1").arg(writer.errorString()));
        return false;
    }
    return true;
}

bool ReportFileWriter::preparePngFolder(const QString &folder, QString *error)
{
    // The pages will be made the same way: a staging folder beside it.
    PageFolder probe(folder);
    return probe.prepare(error);
}

bool ReportFileWriter::writePngs(ReportRun &run, const QString &folder, int dotsPerInch, QString *error,
                                 const Progress &progress)
{
    PageFolder pages(folder);
    if (!pages.prepare(error))
        return false;
    ImageFileTarget target(pages.stagingPath(), run.pageSizeMm(), dotsPerInch);
    const auto painted = [&progress](int count, int) { return !progress || progress(count); };
    const PaintRunResult result = paintRun(run, target, {}, painted);
    if (result.outcome == PaintRunResult::Outcome::Cancelled) {
        setError(error, QString());
        return false;
    }
    if (!result.ok()) {
        setError(error, result.error);
        return false;
    }
    return pages.replace(error);
}

} // namespace r209::engine
