#include "reportengine/painting/ReportFileWriter.h"

#include "base/Error.h"
#include "reportengine/definition/Report.h"
#include "reportengine/layout/ReportRun.h"
#include "reportengine/painting/ImageFileTarget.h"
#include "reportengine/painting/RunPainter.h"
#include "reportengine/pdf/PdfReportWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace r209::engine {

namespace {

// The page at `index` once it is laid out; nullptr after the last page.
const LaidOutPage *pageAt(ReportRun &run, int index)
{
    while (index >= run.pageCount() && !run.isFinished())
        run.layoutNextPage();
    return index < run.pageCount() ? &run.page(index) : nullptr;
}

} // namespace

bool ReportFileWriter::writePdf(ReportRun &run, QIODevice &device, const Progress &progress)
{
    pdf::PdfReportWriter writer(device);
    // The report's handlers may set the document information when the run
    // starts, so the first page is laid out before it is read.
    pageAt(run, 0);
    writer.setDocumentInfo(run.report().documentInfo(), run.printDateTime());
    if (!writer.begin())
        throw Error(writer.errorString());
    for (int index = 0;; ++index) {
        const LaidOutPage *page = pageAt(run, index);
        if (!page)
            break;
        writer.addPage(*page);
        if (progress && !progress(index + 1, run.isFinished() ? run.pageCount() : 0))
            return false;
    }
    if (!writer.finish())
        throw Error(writer.errorString());
    return true;
}

bool ReportFileWriter::writePngs(ReportRun &run, const QString &folder, int dotsPerInch, const Progress &progress)
{
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir())
        throw Error(QStringLiteral("%1 não é uma pasta.").arg(QDir::toNativeSeparators(folder)));
    ImageFileTarget target(folder, run.pageSizeMm(), dotsPerInch);
    if (!paintRun(run, target, {}, progress))
        return false;
    // An earlier, longer run's pages past this run's last.
    const QDir pages(folder);
    for (const QString &name : pages.entryList(QDir::Files)) {
        if (ImageFileTarget::isPageFileName(name) && name.mid(5, name.size() - 9).toInt() > target.pagesWritten()
            && !QFile::remove(pages.filePath(name)))
            throw Error(QStringLiteral("Não foi possível remover a página antiga %1.").arg(QDir::toNativeSeparators(pages.filePath(name))));
    }
    return true;
}

} // namespace r209::engine
