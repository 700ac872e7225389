#include "reportengine/painting/ReportFileWriter.h"

#include "reportengine/layout/ReportRun.h"
#include "reportengine/painting/PagePainter.h"
#include "reportengine/pdf/PdfReportWriter.h"

#include <QDir>
#include <QImage>
#include <QPainter>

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

} // namespace

bool ReportFileWriter::writePdf(ReportRun &run, const QString &fileName, QString *error)
{
    pdf::PdfReportWriter writer(fileName);
    if (!writer.begin()) {
        setError(error, QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName, writer.errorString()));
        return false;
    }
    for (int index = 0;; ++index) {
        const LaidOutPage *page = pageAt(run, index);
        if (!page)
            break;
        writer.addPage(*page);
    }
    if (!writer.finish()) {
        setError(error, QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName, writer.errorString()));
        return false;
    }
    return true;
}

bool ReportFileWriter::writePngs(ReportRun &run, const QString &folder, int dotsPerInch, QString *error)
{
    if (!QDir().mkpath(folder)) {
        setError(error, QStringLiteral("Não foi possível criar a pasta %1.").arg(folder));
        return false;
    }
    const double scale = pixelsPerMillimetre(dotsPerInch);
    const QSizeF paper = run.pageSizeMm();
    const QSize pixels(qRound(paper.width() * scale), qRound(paper.height() * scale));
    for (int index = 0;; ++index) {
        const LaidOutPage *page = pageAt(run, index);
        if (!page)
            break;
        QImage image(pixels, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
        image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(scale, scale);
        paintPage(*page, painter);
        painter.end();
        const QString file = QDir(folder).filePath(QStringLiteral("page-%1.png").arg(index + 1, 4, 10, QLatin1Char('0')));
        if (!image.save(file, "PNG")) {
            setError(error, QStringLiteral("Não foi possível gravar o arquivo %1.").arg(file));
            return false;
        }
    }
    return true;
}

} // namespace r209::engine
