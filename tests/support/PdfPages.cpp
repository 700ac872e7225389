#include "PdfPages.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace PdfPages {

namespace {

const QString Renderer = QStringLiteral("pdftoppm");

} // namespace

bool rendererAvailable()
{
    return !QStandardPaths::findExecutable(Renderer).isEmpty();
}

QList<QImage> render(const QString &pdfFile, int dotsPerInch)
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        QTest::qFail(qPrintable(QStringLiteral("no temporary folder for the pages of %1").arg(pdfFile)), __FILE__, __LINE__);
        return {};
    }
    // Pixel maps (PPM): no compression to spend time on, read by QImage as they are.
    QProcess process;
    process.start(Renderer, {QStringLiteral("-r"), QString::number(dotsPerInch), pdfFile,
                             folder.filePath(QStringLiteral("page"))});
    const bool finished = process.waitForFinished(120000);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString why = QString::fromUtf8(process.readAllStandardError()) + process.errorString();
        QTest::qFail(qPrintable(QStringLiteral("pdftoppm failed on %1: %2").arg(pdfFile, why)), __FILE__, __LINE__);
        return {};
    }
    // page-1.ppm … or page-01.ppm …: the numbers are padded to one width, so
    // the names sort in page order.
    QList<QImage> pages;
    const QDir dir(folder.path());
    for (const QString &name : dir.entryList({QStringLiteral("page-*.ppm")}, QDir::Files, QDir::Name)) {
        QImage page(dir.filePath(name));
        if (page.isNull()) {
            QTest::qFail(qPrintable(QStringLiteral("pdftoppm wrote an unreadable page %1").arg(name)), __FILE__, __LINE__);
            return {};
        }
        pages.append(page.convertToFormat(QImage::Format_RGB32));
    }
    return pages;
}

} // namespace PdfPages
