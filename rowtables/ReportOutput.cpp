/*
 * Ties the guard, the file handling and the format writers together. For a single file the guard
 * looks at the target first, then WholeFile supplies the device that the format's writer fills.
 * What the guard returns is not read here, so a refusal has to come as an exception, and the check
 * must stay ahead of the write.
 */
#include "rowtables/ReportOutput.h"

#include "base/WholeFile.h"
#include "reportengine/painting/ReportFileWriter.h"
#include "rowtables/CsvWriter.h"
#include "rowtables/XlsxWriter.h"

#include <QIODevice>

namespace r209::exports {

ReportOutput::ReportOutput(OutputGuard guard, Progress progress)
    : m_guard(std::move(guard))
    , m_progress(std::move(progress))
{
}

bool ReportOutput::pdf(engine::ReportRun &run, const QString &fileName) const
{
    m_guard.checkFile(fileName);
    return WholeFile::write(fileName, [&](QIODevice &out) { return engine::ReportFileWriter::writePdf(run, out, m_progress); });
}

bool ReportOutput::workbook(const engine::RowSource &rows, const TableLayout &layout, const engine::DocumentInfo &info,
                            const QString &fileName) const
{
    m_guard.checkFile(fileName);
    return WholeFile::write(fileName, [&](QIODevice &out) { return XlsxWriter::write(out, rows, layout, info, m_progress); });
}

bool ReportOutput::csv(const engine::RowSource &rows, const QStringList &fields, const QString &fileName) const
{
    m_guard.checkFile(fileName);
    return WholeFile::write(fileName, [&](QIODevice &out) { return CsvWriter::write(out, rows, fields, m_progress); });
}

bool ReportOutput::pngs(engine::ReportRun &run, const QString &folder, int dotsPerInch) const
{
    m_guard.checkFolder(folder);
    // A run's pages are several files, so the page writer gets the folder itself instead of one
    // device from WholeFile.
    return engine::ReportFileWriter::writePngs(run, folder, dotsPerInch, m_progress);
}

} // namespace r209::exports
