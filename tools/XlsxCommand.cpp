// r209 xlsx: the report's rows as an Excel workbook, the same file the
// preview's Save writes: one sheet of rows, one of totals.

#include "reportengine/definition/DocumentInfo.h"
#include "reports/r209/MemoryDataSetRows.h"
#include "reports/r209/R209Query.h"
#include "reports/r209/R209ReportLayout.h"
#include "reports/r209/R209SessionServices.h"
#include "reports/r209/R209Table.h"
#include "session/TGlobal_Library.h"
#include "tools/Commands.h"
#include "tools/Interruption.h"
#include "tools/ReportRequest.h"
#include "tools/ToolOptions.h"
#include "tools/ToolOutput.h"

int runXlsx(const QStringList &arguments)
{
    Interruption::install();
    QSet<QString> names = ReportRequest::optionNames();
    names.insert(QStringLiteral("out"));
    const ToolOptions options(arguments, names);
    const QString outFile = options.required(QStringLiteral("out"));
    const ReportRequest request(options);
    request.outputGuard().checkFile(outFile);

    r209::TGlobal_Library library;
    request.logOn(library);
    r209::DatabaseConnection &connection = library.DBXConnection();
    const r209::MemoryDataSet dataSet = r209::R209Query::open(connection, request.parameters());
    const r209::MemoryDataSetRows rows(dataSet);

    r209::engine::DocumentInfo info;
    info.title = r209::R209ReportLayout::title();
    info.author = r209::R209SessionServices::fromConnection(connection).usuarioBanco();

    ToolOutput::workbook(outFile, rows, r209::R209Table::layout(), info);
    return 0;
}
