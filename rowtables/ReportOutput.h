#pragma once

#include "base/Progress.h"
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

// The one way a report's files are written, by the tool and by the
// preview's Save alike: the guard first (nothing lands on the database
// being read), then each file whole (WholeFile: a temporary file beside
// the target, renamed over it only when complete), `progress` told along.
// Each returns false when `progress` cancelled (the target then as it was)
// and throws r209::Error with one line in the user's words when it cannot
// write.
class ReportOutput
{
public:
    explicit ReportOutput(OutputGuard guard, Progress progress = {});

    // The run's pages as one PDF.
    bool pdf(engine::ReportRun &run, const QString &fileName) const;
    // The rows as an Excel workbook of the layout's columns and totals.
    bool workbook(const engine::RowSource &rows, const TableLayout &layout, const engine::DocumentInfo &info,
                  const QString &fileName) const;
    // The rows' `fields` as CSV.
    bool csv(const engine::RowSource &rows, const QStringList &fields, const QString &fileName) const;
    // The run's pages as "page-NNNN.png" files in `folder`, each whole, the
    // pages of an earlier, longer run past the last one removed.
    bool pngs(engine::ReportRun &run, const QString &folder, int dotsPerInch) const;

private:
    OutputGuard m_guard;
    Progress m_progress;
};

} // namespace r209::exports
