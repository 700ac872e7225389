// r209 xlsx: the report's rows as an Excel workbook, the same file the
// preview's Save writes: one sheet of rows, one of totals.

#include "rowtables/XlsxWriter.h"
#include "reportengine/definition/DocumentInfo.h"
#include "reportengine/files/FileErrorText.h"
#include "reportengine/files/WholeFile.h"
#include "reports/r209/MemoryDataSetRows.h"
#include "reports/r209/R209Query.h"
#include "reports/r209/R209ReportLayout.h"
#include "reports/r209/R209SessionServices.h"
#include "reports/r209/R209Table.h"
#include "base/Error.h"
#include "session/TGlobal_Library.h"
#include "tools/Commands.h"
#include "tools/NativePath.h"
#include "tools/Interruption.h"
#include "tools/ReportRequest.h"
#include "tools/ToolOptions.h"

#include <QSaveFile>
#include <cerrno>
#include <cstdio>

using r209::Error;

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

    Interruption::check();
    QSaveFile file(outFile);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        throw Error(r209::engine::FileErrorText::writeFailed(outFile, errno, file.errorString()));
    const auto going = [](qsizetype, qsizetype) { return Interruption::received() == 0; };
    const r209::exports::ExportResult result = r209::exports::XlsxWriter::write(file, rows, r209::R209Table::layout(), info, going);
    if (!result.ok()) {
        file.cancelWriting();
        Interruption::check();
        throw Error(result.error);
    }
    QString error;
    if (!r209::engine::WholeFile::commit(file, &error))
        throw Error(error);
    std::printf("%lld linhas gravadas em %s\n", static_cast<long long>(rows.rowCount()), NativePath::shown(outFile).toUtf8().constData());
    return 0;
}
