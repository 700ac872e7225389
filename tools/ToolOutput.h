#pragma once

#include "erpdb/OutputGuard.h"

#include <QString>
#include <QStringList>

namespace r209::engine {
class ReportRun;
class RowSource;
struct DocumentInfo;
} // namespace r209::engine

namespace r209::exports {
struct TableLayout;
}

// What the report commands write, the same way for every report and as the
// preview's Save writes (ReportOutput: the guard, each file whole): a signal
// stops the writing (Interruption), and a failure throws r209::Error with
// one line for the user.
class ToolOutput
{
public:
    explicit ToolOutput(r209::OutputGuard guard);

    // The rows' `fields` as CSV on stdout (the text forms of r209 rows).
    void csv(const r209::engine::RowSource &rows, const QStringList &fields) const;
    // The rows as a workbook in `outFile`, then "N linhas gravadas em ..." on stdout.
    void workbook(const QString &outFile, const r209::engine::RowSource &rows, const r209::exports::TableLayout &layout,
                  const r209::engine::DocumentInfo &info) const;
    // The laid-out report as a PDF file, with PNG pages at 96 dpi in
    // `pngFolder` first when one is given (so that a run stopped on the
    // pages leaves no new PDF), then "N páginas gravadas em ..." on stdout.
    void pdf(r209::engine::ReportRun &run, const QString &outFile, const QString &pngFolder = {}) const;

private:
    r209::OutputGuard m_guard;
};
