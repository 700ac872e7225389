// r209 rows: the report's rows as CSV on stdout, read through the same
// session a host sets up, for tools that check or compare report data.

#include "reports/r209/MemoryDataSetRows.h"
#include "reports/r209/R209Query.h"
#include "session/TGlobal_Library.h"
#include "tools/Commands.h"
#include "tools/Interruption.h"
#include "tools/ReportRequest.h"
#include "tools/ToolOutput.h"
#include "tools/ToolOptions.h"

int runRows(const QStringList &arguments)
{
    Interruption::install();
    const ReportRequest request(ToolOptions(arguments, ReportRequest::optionNames()));
    // stdout may be a file the shell opened: appended (>>) to a schema file
    // the rows would damage the database.
    request.outputGuard().checkFile(QStringLiteral("/proc/self/fd/1"), QStringLiteral("(saída padrão)"));
    r209::TGlobal_Library library;
    request.logOn(library);

    const r209::MemoryDataSet dataSet = r209::R209Query::open(library.DBXConnection(), request.parameters());
    ToolOutput(request.outputGuard()).csv(r209::MemoryDataSetRows(dataSet), r209::R209Query::columnNames());
    return 0;
}
