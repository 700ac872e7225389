// r209 xlsx: the report's rows as an Excel workbook, the same file the
// preview's Save writes: one sheet of rows, one of totals.

#include "exports/XlsxWriter.h"
#include "reportengine/definition/DocumentInfo.h"
#include "reports/r209/MemoryDataSetRows.h"
#include "reports/r209/R209Query.h"
#include "reports/r209/R209ReportLayout.h"
#include "reports/r209/R209SessionServices.h"
#include "reports/r209/R209Table.h"
#include "session/Error.h"
#include "session/TGlobal_Library.h"
#include "tools/Commands.h"
#include "tools/NativePath.h"
#include "tools/ReportRequest.h"
#include "tools/ToolOptions.h"

#include <QSaveFile>
#include <cstdio>

using r209::Error;

int runXlsx(const QStringList &arguments)
{
    QSet<QString> names = ReportRequest::optionNames();
    names.insert(QStringLiteral("out"));
    const ToolOptions options(arguments, names);
    const QString outFile = options.required(QStringLiteral("out"));
    const ReportRequest request(options);

    r209::TGlobal_Library library;
    request.logOn(library);
    r209::DatabaseConnection &connection = library.DBXConnection();
    const r209::MemoryDataSet dataSet = r209::R209Query::open(connection, request.parameters());
    const r209::MemoryDataSetRows rows(dataSet);

    r209::engine::DocumentInfo info;
    info.title = r209::R209ReportLayout::title();
    info.author = r209::R209SessionServices::fromConnection(connection).usuarioBanco();

    QSaveFile file(outFile);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(outFile, file.errorString()));
    const r209::exports::ExportResult result = r209::exports::XlsxWriter::write(file, rows, r209::R209Table::layout(), info);
    if (!result.ok()) {
        file.cancelWriting();
        throw Error(result.error);
    }
    if (!file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(outFile, file.errorString()));
    std::printf("%lld linhas gravadas em %s\n", static_cast<long long>(rows.rowCount()), NativePath::shown(outFile).toUtf8().constData());
    return 0;
}
