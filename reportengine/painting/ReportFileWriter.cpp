#include "reportengine/painting/ReportFileWriter.h"

#include "reportengine/definition/Report.h"
#include "reportengine/layout/ReportRun.h"
#include "reportengine/painting/ImageFileTarget.h"
#include "reportengine/painting/RunPainter.h"
#include "reportengine/pdf/PdfReportWriter.h"

#include <QDir>
#include <QIODevice>
#include <QRegularExpression>
#include <QSaveFile>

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

// Pages of an earlier, longer report: our own page-NNNN.png files beyond
// the last page just written. Nothing else in the folder is touched.
bool removeStalePages(const QString &folder, int pageCount, QString *error)
{
    static const QRegularExpression pageFile(QStringLiteral("^page-(\\d{4,})\\.png$"));
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("page-*.png")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pageFile.match(name);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const int number = match.captured(1).toInt(&ok);
        if (ok && number >= 1 && number <= pageCount && name == ImageFileTarget::pageFileName(number))
            continue;
        if (!QFile::remove(dir.filePath(name))) {
            setError(error, QStringLiteral("Não foi possível remover a página antiga %1.").arg(dir.filePath(name)));
            return false;
        }
    }
    return true;
}

} // namespace

bool ReportFileWriter::writePdf(ReportRun &run, const QString &fileName, QString *error)
{
    pdf::PdfReportWriter writer(fileName);
    setDocumentInfo(run, writer);
    if (!writer.begin()) {
        setError(error, QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName, writer.errorString()));
        return false;
    }
    addPages(run, writer, {});
    if (!writer.finish()) {
        setError(error, QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName, writer.errorString()));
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
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) {
        setError(error, QStringLiteral("%1 não é uma pasta.").arg(folder));
        return false;
    }
    if (!QDir().mkpath(folder)) {
        setError(error, QStringLiteral("Não foi possível criar a pasta %1.").arg(folder));
        return false;
    }
    // A probe written and removed the way the pages will be written.
    QSaveFile probe(QDir(folder).filePath(ImageFileTarget::pageFileName(1)));
    if (!probe.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("Não foi possível gravar na pasta %1: %2").arg(folder, probe.errorString()));
        return false;
    }
    probe.cancelWriting();
    return true;
}

bool ReportFileWriter::writePngs(ReportRun &run, const QString &folder, int dotsPerInch, QString *error)
{
    if (!preparePngFolder(folder, error))
        return false;
    ImageFileTarget target(folder, run.pageSizeMm(), dotsPerInch);
    const PaintRunResult result = paintRun(run, target);
    if (!result.ok()) {
        setError(error, result.error);
        return false;
    }
    return removeStalePages(folder, run.pageCount(), error);
}

} // namespace r209::engine
