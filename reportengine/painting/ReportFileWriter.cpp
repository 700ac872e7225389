#include "reportengine/painting/ReportFileWriter.h"

#include "reportengine/layout/ReportRun.h"
#include "reportengine/painting/PagePainter.h"
#include "reportengine/pdf/PdfReportWriter.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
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

QString pngName(int pageNumber)
{
    return QStringLiteral("page-%1.png").arg(pageNumber, 4, 10, QLatin1Char('0'));
}

// The image encoded in memory, then written whole: a full disk fails the
// write of the finished bytes (the target keeps its old page or does not
// appear), never the PNG encoder half way, whose library would report the
// failure on stderr by itself.
bool savePng(const QImage &image, const QString &file, QString *error)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) {
            setError(error, QStringLiteral("Não foi possível gerar a imagem %1.").arg(file));
            return false;
        }
    }
    QSaveFile out(file);
    // The explicit flush: QSaveFile::commit() renames even when flushing its
    // buffer fails.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush() || !out.commit()) {
        setError(error, QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(file, out.errorString()));
        out.cancelWriting();
        return false;
    }
    return true;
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
        if (ok && number >= 1 && number <= pageCount && name == pngName(number))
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
    QSaveFile probe(QDir(folder).filePath(pngName(1)));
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
        if (!savePng(image, QDir(folder).filePath(pngName(index + 1)), error))
            return false;
    }
    return removeStalePages(folder, run.pageCount(), error);
}

} // namespace r209::engine
