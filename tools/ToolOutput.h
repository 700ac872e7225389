#pragma once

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

// What the report commands write, the same way for every report: a signal
// stops the writing (Interruption), a file is written whole or not at all,
// and a failure throws r209::Error with one line for the user.
class ToolOutput
{
public:
    // The rows' `fields` as CSV on stdout (the text forms of r209 rows).
    static void csv(const r209::engine::RowSource &rows, const QStringList &fields);
    // The rows as a workbook in `outFile`, then "N linhas gravadas em ..." on stdout.
    static void workbook(const QString &outFile, const r209::engine::RowSource &rows,
                         const r209::exports::TableLayout &layout, const r209::engine::DocumentInfo &info);
    // The laid-out report as a PDF file (the caller says what it wrote).
    static void pdf(r209::engine::ReportRun &run, const QString &outFile);
};
