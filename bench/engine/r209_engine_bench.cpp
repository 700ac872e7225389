// Report engine benchmark on a month of a large plant.
//
//   ninja -C build-engine r209_engine_bench
//   build-engine/bin/r209_engine_bench [--orders N] [--description CHARS] [--out FILE.pdf] [--painter]
//   build-engine/bin/r209_engine_bench --db DIR --user U --password P --company N
//       --from DD/MM/YYYY --to DD/MM/YYYY [--out FILE.pdf]
//
// Without --db the rows are made up (syntheticRows(), 3,000 orders by
// default; --description gives the first row's product a description of
// that many characters, which running text wraps and cuts at a page); with --db
// they come from the report query on that database.
// Timing starts once the rows are in memory.
//
// Prints: rows, time to the first laid-out page, total layout time, PDF
// writing time, pages per second and the peak resident memory; with
// --painter also the time of the same pages painted on a QPdfWriter.

#include "SyntheticRows.h"

#include "reportengine/layout/ReportRun.h"
#include "reportengine/painting/PagePainter.h"
#include "reportengine/painting/PagedDeviceTarget.h"
#include "base/Error.h"
#include "base/WholeFile.h"
#include "reportengine/painting/ReportFileWriter.h"
#include "reportengine/painting/RunPainter.h"
#include "reports/r209/MemoryDataSetRows.h"
#include "reports/r209/R209FormValues.h"
#include "reports/r209/R209Query.h"
#include "reports/r209/R209Report.h"
#include "session/ConnectionParams.h"
#include "base/Error.h"
#include "session/TGlobal_Library.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <ctime>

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

// Processor time of this process: on a busy machine it says more than the clock.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

int argumentValue(const QStringList &arguments, const QString &name, int fallback)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : fallback;
}

QString argument(const QStringList &arguments, const QString &name)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

// The report query's rows, read as r209 rows reads them.
r209::MemoryDataSet queryRows(r209::TGlobal_Library &library, const QStringList &arguments)
{
    r209::R209Parameters parameters;
    parameters.codigoEmpresa = argument(arguments, QStringLiteral("--company")).toDouble();
    parameters.dataInicial = QDate::fromString(argument(arguments, QStringLiteral("--from")), QStringLiteral("dd/MM/yyyy"));
    parameters.dataFinal = QDate::fromString(argument(arguments, QStringLiteral("--to")), QStringLiteral("dd/MM/yyyy"));
    r209::DatabaseConnection &connection = library.DBXConnection();
    connection.setParam(r209::ConnectionParams::Database, argument(arguments, QStringLiteral("--db")));
    connection.setParam(r209::ConnectionParams::UserName, argument(arguments, QStringLiteral("--user")));
    connection.setParam(r209::ConnectionParams::Password, argument(arguments, QStringLiteral("--password")));
    library.SetEmpresa(parameters.codigoEmpresa);
    return r209::R209Query::open(connection, parameters);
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

    r209::TGlobal_Library library; // before the rows: it closes its connection after them
    std::unique_ptr<r209::engine::RowSource> source;
    r209::MemoryDataSet dataSet;
    if (arguments.contains(QStringLiteral("--db"))) {
        try {
            dataSet = queryRows(library, arguments);
        } catch (const r209::Error &error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
        source = std::make_unique<r209::MemoryDataSetRows>(dataSet);
        std::printf("report rows %lld from the database\n", qlonglong(source->rowCount()));
    } else {
        SyntheticShape shape;
        shape.orders = argumentValue(arguments, QStringLiteral("--orders"), shape.orders);
        shape.longDescription = argumentValue(arguments, QStringLiteral("--description"), 0);
        qsizetype lotEntries = 0;
        auto synthetic = std::make_unique<r209::test::TableRowSource>(syntheticRows(shape, &lotEntries));
        std::printf("orders %d, lot entries %lld, report rows %lld\n", shape.orders, qlonglong(lotEntries),
                    qlonglong(synthetic->rowCount()));
        source = std::move(synthetic);
    }
    const r209::engine::RowSource &rows = *source;

    r209::R209FormValues form;
    form.companyCaption = QStringLiteral("( 01) Frigorífico Benchmark");
    form.initialDateCaption = QStringLiteral("01/03/2024");
    form.finalDateCaption = QStringLiteral("31/03/2024");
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
    const double cpuStart = cpuSeconds();
    r209::engine::ReportRun run(report.ppRelatorio(), rows);
    run.layoutNextPage();
    const double firstPage = seconds(timer);
    run.layoutAll();
    const double layout = seconds(timer);
    const double layoutCpu = cpuSeconds() - cpuStart;
    const int pages = run.pageCount();
    std::printf("first page laid out   %8.3f s\n", firstPage);
    std::printf("whole layout          %8.3f s  (%d pages, %.0f pages/s; CPU %.3f s, %.0f pages/s)\n", layout, pages,
                pages / layout, layoutCpu, pages / layoutCpu);
    std::printf("peak RSS after layout %8.1f MB\n", peakRssMegabytes());

    timer.restart();
    const double pdfCpuStart = cpuSeconds();
    try {
        r209::WholeFile::write(outFile, [&run](QIODevice &out) { return r209::engine::ReportFileWriter::writePdf(run, out); });
    } catch (const r209::Error &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    const double pdf = seconds(timer);
    const double pdfCpu = cpuSeconds() - pdfCpuStart;
    std::printf("PDF writing           %8.3f s  (%.0f pages/s) -> %s (%.1f MB)\n", pdf, pages / pdf, qPrintable(outFile),
                QFileInfo(outFile).size() / 1048576.0);
    std::printf("  (PDF CPU %.3f s, %.0f pages/s)\n", pdfCpu, pages / pdfCpu);
    std::printf("layout + PDF          %8.3f s  (%.0f pages/s; CPU %.3f s, %.0f pages/s)\n", layout + pdf, pages / (layout + pdf),
                layoutCpu + pdfCpu, pages / (layoutCpu + pdfCpu));
    std::printf("peak RSS              %8.1f MB\n", peakRssMegabytes());

    if (arguments.contains(QStringLiteral("--painter"))) {
        // The same pages painted on a QPdfWriter, the way a printer gets
        // them (paintRun), for comparison.
        timer.restart();
        QPdfWriter writer(outFile + QStringLiteral(".painter.pdf"));
        writer.setPageLayout(QPageLayout(QPageSize(run.pageSizeMm(), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
        r209::engine::PagedDeviceTarget target(writer);
        try {
            r209::engine::paintRun(run, target);
        } catch (const r209::Error &error) {
            std::fprintf(stderr, "%s\n", qPrintable(error.message()));
            return 1;
        }
        const double painted = seconds(timer);
        std::printf("paintPage on QPdfWriter %6.3f s  (%.0f pages/s)\n", painted, pages / painted);
    }
    return 0;
}
