#include "tools/ToolOutput.h"

#include "base/Error.h"
#include "reportengine/definition/DocumentInfo.h"
#include "reportengine/definition/RowSource.h"
#include "reportengine/files/FileErrorText.h"
#include "reportengine/files/WholeFile.h"
#include "reportengine/layout/ReportRun.h"
#include "reportengine/painting/ReportFileWriter.h"
#include "rowtables/CsvWriter.h"
#include "rowtables/XlsxWriter.h"
#include "tools/Interruption.h"
#include "base/EscapedText.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>

using r209::Error;

void ToolOutput::csv(const r209::engine::RowSource &rows, const QStringList &fields)
{
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível escrever as linhas na saída."));
    // The same writer as the preview's CSV files.
    const auto going = [](qsizetype, qsizetype) { return Interruption::received() == 0; };
    const r209::exports::ExportResult result = r209::exports::CsvWriter::write(out, rows, fields, going);
    Interruption::check();
    if (!result.ok() || !out.flush() || std::ferror(stdout))
        throw Error(QStringLiteral("Não foi possível escrever as linhas na saída."));
}

void ToolOutput::workbook(const QString &outFile, const r209::engine::RowSource &rows,
                          const r209::exports::TableLayout &layout, const r209::engine::DocumentInfo &info)
{
    Interruption::check();
    QSaveFile file(outFile);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        throw Error(r209::engine::FileErrorText::writeFailed(outFile, errno, file.errorString()));
    const auto going = [](qsizetype, qsizetype) { return Interruption::received() == 0; };
    const r209::exports::ExportResult result = r209::exports::XlsxWriter::write(file, rows, layout, info, going);
    if (!result.ok()) {
        file.cancelWriting();
        Interruption::check();
        throw Error(result.error);
    }
    QString error;
    if (!r209::engine::WholeFile::commit(file, &error))
        throw Error(error);
    std::printf("%lld linhas gravadas em %s\n", static_cast<long long>(rows.rowCount()),
                r209::EscapedText::of(outFile).toUtf8().constData());
}

void ToolOutput::pdf(r209::engine::ReportRun &run, const QString &outFile)
{
    QString error;
    const auto going = [](int) { return Interruption::received() == 0; };
    Interruption::check();
    if (!r209::engine::ReportFileWriter::writePdf(run, outFile, &error, going)) {
        Interruption::check();
        throw Error(error);
    }
}
