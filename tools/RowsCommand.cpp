// r209 rows: the report's rows as CSV on stdout, read through the same
// session a host sets up, for tools that check or compare report data.

#include "rowtables/CsvWriter.h"
#include "reports/r209/MemoryDataSetRows.h"
#include "reports/r209/R209Query.h"
#include "base/Error.h"
#include "session/TGlobal_Library.h"
#include "tools/Commands.h"
#include "tools/Interruption.h"
#include "tools/ReportRequest.h"
#include "tools/ToolOptions.h"

#include <QFile>
#include <cstdio>

using r209::Error;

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
    const r209::MemoryDataSetRows rows(dataSet);
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível escrever as linhas na saída."));
    // The same writer as the preview's CSV files.
    const auto going = [](qsizetype, qsizetype) { return Interruption::received() == 0; };
    const r209::exports::ExportResult result = r209::exports::CsvWriter::write(out, rows, r209::R209Query::columnNames(), going);
    Interruption::check();
    if (!result.ok() || !out.flush() || std::ferror(stdout))
        throw Error(QStringLiteral("Não foi possível escrever as linhas na saída."));
    return 0;
}
