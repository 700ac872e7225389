#pragma once

#include "base/WholeFile.h"
#include "reportengine/painting/ReportFileWriter.h"

#include <QIODevice>
#include <QString>

// A run's pages as a PDF file, written whole; throws r209::Error when it
// cannot be written.
inline void writePdfFile(r209::engine::ReportRun &run, const QString &file)
{
    r209::WholeFile::write(file, [&run](QIODevice &out) { return r209::engine::ReportFileWriter::writePdf(run, out); });
}
