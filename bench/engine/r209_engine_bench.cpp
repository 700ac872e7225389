// Report engine benchmark on a month of a large plant.
//
//   ninja -C build-engine r209_engine_bench
//   build-engine/bin/r209_engine_bench [--orders N] [--out FILE.pdf] [--painter]
//
// Prints: rows, time to the first laid-out page, total layout time, PDF
// writing time, pages per second and the peak resident memory; with
// --painter also the time of the same pages painted on a QPdfWriter.

#include "SyntheticRows.h"

#include "reportengine/layout/ReportRun.h"
#include "reportengine/painting/PagePainter.h"
#include "reportengine/painting/ReportFileWriter.h"
#include "reports/r209/R209FormValues.h"
#include "reports/r209/R209Report.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <sys/resource.h>

namespace {

double peakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double seconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

int argumentValue(const QStringList &arguments, const QString &name, int fallback)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qsizetype outAt = arguments.indexOf(QStringLiteral("--out"));
    const QString outFile = outAt >= 0 && outAt + 1 < arguments.size() ? arguments.at(outAt + 1)
                                                                        : QDir::temp().filePath(QStringLiteral("r209-bench.pdf"));

    SyntheticRows::Shape shape;
    shape.orders = argumentValue(arguments, QStringLiteral("--orders"), shape.orders);
    const SyntheticRows rows(shape);
    std::printf("orders %d, lot entries %lld, report rows %lld\n", shape.orders, qlonglong(rows.lotEntries()),
                qlonglong(rows.rowCount()));

    r209::R209FormValues form;
    form.company = QStringLiteral("( 01) Frigorífico Benchmark");
    form.initialDate = QStringLiteral("01/03/2024");
    form.finalDate = QStringLiteral("31/03/2024");
    r209::R209SessionServices services;
    services.logotipoEmpresa = [] {
        QImage logo(300, 134, QImage::Format_RGB32);
        logo.fill(QColor(120, 20, 20));
        return logo;
    };
    services.usuarioBanco = [] { return QStringLiteral("BENCH"); };
    r209::R209Report report(form, services);

    QElapsedTimer timer;
    timer.start();
    r209::engine::ReportRun run(report.ppRelatorio(), rows);
    run.layoutNextPage();
    const double firstPage = seconds(timer);
    run.layoutAll();
    const double layout = seconds(timer);
    const int pages = run.pageCount();
    std::printf("first page laid out   %8.3f s\n", firstPage);
    std::printf("whole layout          %8.3f s  (%d pages, %.0f pages/s)\n", layout, pages, pages / layout);
    std::printf("peak RSS after layout %8.1f MB\n", peakRssMegabytes());

    timer.restart();
    QString error;
    if (!r209::engine::ReportFileWriter::writePdf(run, outFile, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double pdf = seconds(timer);
    std::printf("PDF writing           %8.3f s  (%.0f pages/s) -> %s (%.1f MB)\n", pdf, pages / pdf, qPrintable(outFile),
                QFileInfo(outFile).size() / 1048576.0);
    std::printf("layout + PDF          %8.3f s  (%.0f pages/s)\n", layout + pdf, pages / (layout + pdf));
    std::printf("peak RSS              %8.1f MB\n", peakRssMegabytes());

    if (arguments.contains(QStringLiteral("--painter"))) {
        // The same pages through paintPage on a QPdfWriter, for comparison.
        timer.restart();
        QPdfWriter writer(outFile + QStringLiteral(".painter.pdf"));
        writer.setPageLayout(QPageLayout(QPageSize(run.pageSizeMm(), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        const double scale = r209::engine::pixelsPerMillimetre(writer.resolution());
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer.newPage();
            painter.resetTransform();
            painter.scale(scale, scale);
            r209::engine::paintPage(run.page(i), painter);
        }
        painter.end();
        const double painted = seconds(timer);
        std::printf("paintPage on QPdfWriter %6.3f s  (%.0f pages/s)\n", painted, pages / painted);
    }
    return 0;
}
