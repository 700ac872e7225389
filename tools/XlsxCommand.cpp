// r209 xlsx: the report's rows as an Excel workbook, the same file the
// preview's Save writes: one sheet of rows, one of totals.

#include "reportengine/definition/DocumentInfo.h"
#include "reports/r209/MemoryDataSetRows.h"
#include "reports/r209/R209Query.h"
#include "reports/r209/R209ReportLayout.h"
#include "reports/r209/R209Table.h"
#include "session/SessionQueries.h"
#include "session/SessionTransaction.h"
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
    r209::MemoryDataSet dataSet;
    r209::engine::DocumentInfo info;
    info.title = r209::R209ReportLayout::title();
    // The rows and the user read one snapshot.
    r209::SessionTransaction::run(connection, r209::SessionTransaction::Snapshot::Shared, [&] {
        dataSet = r209::R209Query::open(connection, request.parameters());
        info.author = r209::GetUsuarioBanco(connection);
    });
    const r209::MemoryDataSetRows rows(dataSet);

    ToolOutput(request.outputGuard()).workbook(outFile, rows, r209::R209Table::layout(), info);
    return 0;
}
