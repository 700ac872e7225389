#include "tools/ToolOutput.h"

#include "base/Error.h"
#include "reportengine/definition/RowSource.h"
#include "reportengine/layout/ReportRun.h"
#include "rowtables/CsvWriter.h"
#include "rowtables/ReportOutput.h"
#include "tools/Interruption.h"
#include "base/EscapedText.h"
#include "tools/StderrCapture.h"

#include <QFile>
#include <cstdio>

using r209::Error;

namespace {

// The writing goes on while no signal came.
bool going(qint64, qint64)
{
    return Interruption::received() == 0;
}

// After a writer stopped: a signal ends the command (Interrupted).
void finished(bool written)
{
    if (!written)
        Interruption::check();
}

} // namespace

ToolOutput::ToolOutput(r209::OutputGuard guard)
    : m_guard(std::move(guard))
{
}

void ToolOutput::csv(const r209::engine::RowSource &rows, const QStringList &fields) const
{
    // stdout may be a file the shell opened: appended (>>) to a schema file
    // the rows would damage the database.
    m_guard.checkFile(QStringLiteral("/proc/self/fd/1"), QStringLiteral("(saída padrão)"));
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível escrever as linhas na saída."));
    // The same writer as the preview's CSV files.
    bool written = false;
    try {
        written = r209::exports::CsvWriter::write(out, rows, fields, going);
    } catch (const Error &error) {
        throw Error(QStringLiteral("Não foi possível escrever as linhas na saída: %1").arg(error.message()));
    }
    finished(written);
    if (!out.flush() || std::ferror(stdout))
        throw Error(QStringLiteral("Não foi possível escrever as linhas na saída."));
}

void ToolOutput::workbook(const QString &outFile, const r209::engine::RowSource &rows,
                          const r209::exports::TableLayout &layout, const r209::engine::DocumentInfo &info) const
{
    Interruption::check();
    bool written = false;
    {
        // What libxlsxwriter prints of a failure is the command's one line.
        const StderrCapture libraryLines;
        written = r209::exports::ReportOutput(m_guard, going).workbook(rows, layout, info, outFile);
    }
    finished(written);
    std::printf("%lld linhas gravadas em %s\n", static_cast<long long>(rows.rowCount()),
                r209::EscapedText::of(outFile).toUtf8().constData());
}

void ToolOutput::pdf(r209::engine::ReportRun &run, const QString &outFile, const QString &pngFolder) const
{
    Interruption::check();
    const r209::exports::ReportOutput output(m_guard, going);
    if (!pngFolder.isEmpty())
        finished(output.pngs(run, pngFolder, 96));
    finished(output.pdf(run, outFile));
    std::printf("%d páginas gravadas em %s\n", run.pageCount(), r209::EscapedText::of(outFile).toUtf8().constData());
}
