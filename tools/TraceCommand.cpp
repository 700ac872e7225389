// r209 trace: the lot recall trace, who received the lots of some printed
// traceability codes or of a slaughter or production window, as CSV on
// stdout (the text forms of r209 rows), as a workbook, or as the laid-out
// report in a PDF file.

#include "controls/ApplicationObject.h"
#include "reportengine/definition/DocumentInfo.h"
#include "reportengine/layout/ReportRun.h"
#include "reports/lottrace/LotTraceCaptions.h"
#include "reports/lottrace/LotTraceCriteria.h"
#include "reports/lottrace/LotTraceQuery.h"
#include "reports/lottrace/LotTraceReport.h"
#include "reports/lottrace/LotTraceRows.h"
#include "reports/lottrace/LotTraceTable.h"
#include "reports/r209/MemoryDataSetRows.h"
#include "base/Error.h"
#include "session/SessionQueries.h"
#include "session/SessionTransaction.h"
#include "session/TGlobal_Library.h"
#include "tools/Commands.h"
#include "tools/CompanyCaption.h"
#include "tools/Interruption.h"
#include "tools/ToolLogon.h"
#include "tools/ToolOptions.h"
#include "tools/ToolOutput.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>

using r209::Error;

namespace {

QDate optionalDate(const ToolOptions &options, const QString &name)
{
    return options.has(name) ? options.date(name) : QDate();
}

r209::LotTraceCriteria criteriaOf(const ToolOptions &options, double company)
{
    r209::LotTraceCriteria criteria;
    criteria.company = int(company);
    criteria.codes = options.values(QStringLiteral("lot"));
    criteria.sif = int(options.code(QStringLiteral("sif")));
    criteria.product = options.value(QStringLiteral("product")).trimmed();
    criteria.slaughterFrom = optionalDate(options, QStringLiteral("slaughter-from"));
    criteria.slaughterTo = optionalDate(options, QStringLiteral("slaughter-to"));
    criteria.productionFrom = optionalDate(options, QStringLiteral("production-from"));
    criteria.productionTo = optionalDate(options, QStringLiteral("production-to"));
    criteria.billingFrom = optionalDate(options, QStringLiteral("from"));
    criteria.billingTo = optionalDate(options, QStringLiteral("to"));
    criteria.unexpiredOnly = options.flag(QStringLiteral("unexpired"));
    return criteria;
}

void writePdf(const ToolOutput &output, const r209::MemoryDataSetRows &rows, const QString &outFile,
              const r209::LotTraceCriteria &criteria, const QString &companyCaption, const QString &user,
              bool newPagePerCustomer)
{
    r209::LotTraceReport report;
    report.prepare(companyCaption, r209::LotTraceCaptions::criteria(criteria), user, newPagePerCustomer);
    const r209::LotTraceRows reportRows(rows);
    r209::engine::ReportRun run(report.report(), reportRows);
    // Pages written to the file need not stay in memory.
    run.setRetainedPages(16);
    output.pdf(run, outFile);
}

} // namespace

int runTrace(const QStringList &arguments)
{
    Interruption::install();
    QSet<QString> names = ToolLogon::optionNames();
    names.unite({QStringLiteral("lot"), QStringLiteral("sif"), QStringLiteral("product"), QStringLiteral("slaughter-from"),
                 QStringLiteral("slaughter-to"), QStringLiteral("production-from"), QStringLiteral("production-to"),
                 QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("out")});
    const ToolOptions options(arguments, names, {QStringLiteral("unexpired"), QStringLiteral("new-page-per-customer")});
    if (!options.positional().isEmpty())
        throw Error(QStringLiteral("Argumento inesperado: %1").arg(options.positional().constFirst()));
    ToolLogon logon(options);
    r209::LotTraceCriteria criteria = criteriaOf(options, logon.company());
    const QString outFile = options.value(QStringLiteral("out"));
    const bool pdf = outFile.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
    if (options.has(QStringLiteral("out")) && !pdf && !outFile.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        throw Error(QStringLiteral("A opção --out precisa de um arquivo .pdf ou .xlsx: \"%1\".").arg(outFile));
    logon.readPassword(options);
    // Refused before anything is read; stdout may be a file the shell
    // opened on a schema file.
    const ToolOutput output(logon.outputGuard());
    logon.outputGuard().checkFile(outFile.isEmpty() ? QStringLiteral("/proc/self/fd/1") : outFile,
                                  outFile.isEmpty() ? QStringLiteral("(saída padrão)") : QString());

    // Fonts and painting need a GUI application; the PDF opens no window,
    // so the offscreen platform serves whatever the display.
    std::unique_ptr<QGuiApplication> application;
    if (pdf)
        application.reset(r209::ApplicationObject::newOffscreen("r209"));

    r209::TGlobal_Library library;
    logon.logOn(library);
    r209::DatabaseConnection &connection = library.DBXConnection();
    // The server's day, the lines, the user and the company's name read one
    // snapshot.
    r209::MemoryDataSet dataSet;
    QString user;
    QString companyCaption;
    r209::SessionTransaction::run(connection, r209::SessionTransaction::Snapshot::Shared, [&] {
        criteria.today = r209::GetDataHoraServidor(connection).date();
        dataSet = r209::LotTraceQuery::open(connection, criteria);
        user = r209::GetUsuarioBanco(connection);
        if (pdf)
            companyCaption = CompanyCaption::of(connection, criteria.company);
    });
    const r209::MemoryDataSetRows rows(dataSet);
    if (outFile.isEmpty()) {
        output.csv(rows, r209::LotTraceQuery::columnNames());
    } else if (pdf) {
        writePdf(output, rows, outFile, criteria, companyCaption, user,
                 options.flag(QStringLiteral("new-page-per-customer")));
    } else {
        r209::engine::DocumentInfo info;
        info.title = r209::LotTraceTable::title();
        info.author = user;
        output.workbook(outFile, rows, r209::LotTraceTable::layout(), info);
    }
    return 0;
}
