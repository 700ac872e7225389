// r209 pdf: the laid-out R209 report as a PDF file (and, when asked, one
// PNG per page), with the rows of the same query and session as r209 rows
// and the header captions the parameter form would show.

#include "controls/ApplicationObject.h"
#include "reportengine/layout/ReportRun.h"
#include "reports/r209/MemoryDataSetRows.h"
#include "reports/r209/R209Captions.h"
#include "reports/r209/R209FormValues.h"
#include "reports/r209/R209Query.h"
#include "reports/r209/R209Report.h"
#include "reports/r209/R209SessionServices.h"
#include "base/Error.h"
#include "session/SessionTransaction.h"
#include "session/TGlobal_Library.h"
#include "tools/Commands.h"
#include "tools/CompanyCaption.h"
#include "tools/Interruption.h"
#include "tools/ReportRequest.h"
#include "tools/ToolOptions.h"
#include "tools/ToolOutput.h"

#include <QGuiApplication>
#include <memory>

using r209::Error;

int runPdf(const QStringList &arguments)
{
    Interruption::install();
    QSet<QString> names = ReportRequest::optionNames();
    names.unite({QStringLiteral("out"), QStringLiteral("png")});
    const ToolOptions options(arguments, names, {QStringLiteral("new-page-per-order")});
    const QString outFile = options.required(QStringLiteral("out"));
    const ReportRequest request(options);
    const r209::OutputGuard guard = request.outputGuard();
    guard.checkFile(outFile);
    if (options.has(QStringLiteral("png")))
        guard.checkFolder(options.value(QStringLiteral("png")));
    const r209::R209Parameters &parameters = request.parameters();
    // Fonts and painting need a GUI application; the PDF opens no window,
    // so the offscreen platform serves whatever the display.
    const std::unique_ptr<QGuiApplication> application(r209::ApplicationObject::newOffscreen("r209"));

    r209::TGlobal_Library library;
    request.logOn(library);
    r209::DatabaseConnection &connection = library.DBXConnection();

    // The rows, the company's name, the user and the logo read one snapshot,
    // committed before any page is laid out.
    r209::MemoryDataSet dataSet;
    r209::R209SessionServices::Facts facts;
    r209::R209FormValues form;
    r209::SessionTransaction::run(connection, r209::SessionTransaction::Snapshot::Shared, [&] {
        dataSet = r209::R209Query::open(connection, parameters);
        form.companyCaption = CompanyCaption::of(connection, parameters.codigoEmpresa);
        r209::R209SessionServices::read(connection, facts, true);
    });
    form.initialDateCaption = parameters.dataInicial.toString(QStringLiteral("dd/MM/yyyy"));
    form.finalDateCaption = parameters.dataFinal.toString(QStringLiteral("dd/MM/yyyy"));
    form.manifest = parameters.sequencialRomaneio;
    form.manifestTyped = request.manifestTyped();
    form.order = parameters.sequencialPedido;
    form.orderTyped = request.orderTyped();
    form.newPage = options.flag(QStringLiteral("new-page-per-order"));

    const r209::MemoryDataSetRows rows(dataSet);
    r209::R209Report report(form, r209::R209SessionServices::of(facts));
    r209::engine::ReportRun run(report.ppRelatorio(), rows);
    // Pages written to the file need not stay in memory (PNGs lay them out again).
    run.setRetainedPages(16);
    ToolOutput(guard).pdf(run, outFile, options.value(QStringLiteral("png")));
    return 0;
}
