#pragma once

#include "reportengine/layout/BandContent.h"
#include "reportengine/layout/BandRenderer.h"
#include "reportengine/layout/ResourceTable.h"
#include "reportengine/layout/SumTotals.h"

#include <QDateTime>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace r209::engine {

class Band;
class Group;
class Report;
class RowSource;

// The layout state machine behind ReportRun: places the bands of one row
// per step and hands out pages as they are completed, each with a small
// checkpoint (the layout state at the start of the step that opened it),
// from which relayout() makes the same page again. Keeping or letting go of
// pages is the run's page store's business; the composer only lays out.
class PageComposer
{
    struct LayoutCursor;

public:
    // Where the layout stood when a page was opened.
    using Checkpoint = LayoutCursor;
    // A completed page and where it can be laid out again from (none for
    // the first page, which is laid out before any step).
    struct ComposedPage
    {
        std::unique_ptr<LaidOutPage> page;
        std::shared_ptr<const Checkpoint> from;
    };

    PageComposer(Report &report, const RowSource &rows, const QDateTime &printDateTime);
    ~PageComposer();

    // Places bands until at least one more page is complete; the pages
    // completed go to `completed`. False when done.
    bool composeNextPage(std::vector<ComposedPage> &completed);
    bool isFinished() const { return m_phase == Phase::Done; }
    QSizeF paperSize() const;
    const Report &report() const { return m_report; }
    const QDateTime &printDateTime() const { return m_printDateTime; }

    // The page numbered `pageNumber`, opened at `from`, laid out again, the
    // same as the first time. Leaves the layout of further pages undisturbed.
    std::unique_ptr<LaidOutPage> relayout(const Checkpoint &from, int pageNumber);

private:
    enum class Phase { NotStarted, Rows, Done };

    // Where the layout stands: everything the next step (placing one row,
    // or the end of the report) depends on. A checkpoint is a copy of it,
    // going back to one an assignment, so whatever is added here is
    // replayed too. The content of the page being filled is not part of
    // it: to continue, only where that page ends matters.
    struct LayoutCursor
    {
        qsizetype nextRow = 0;
        // Per group level: its header placed and its footer not yet.
        std::vector<bool> groupOpen;
        SumTotals sums;
        int closedPages = 0;
        // The page being filled: where the next band goes, and its body.
        double y = 0;
        double bodyTop = 0;
        double bodyBottom = 0;
        bool pageHasBody = false;
    };

    void step();
    // Continues from `checkpoint` on an empty page of the number it says.
    void resumeFrom(const LayoutCursor &checkpoint);

    struct GroupState
    {
        const Group *group = nullptr;
        int field = -1;
    };

    void start();
    void computeBreaks();
    void placeRow(qsizetype row);
    void finishReport();

    void openGroup(int level, qsizetype row);
    void closeGroup(int level, qsizetype row);
    bool keepTogetherBreaks(int level, qsizetype row);

    const BandContent &preparedDetail(qsizetype row);
    qsizetype groupEnd(int level, qsizetype row) const;
    // The group's whole height, or any height above `limit` once it is
    // known to be taller: look-ahead stops after about a page of rows.
    double groupHeight(int level, qsizetype row, double limit);
    double startHeight(int level, qsizetype row);
    double detailHeight(qsizetype row) { return preparedDetail(row).height; }
    double freshPageRoom(int level) const;

    void openPage(qsizetype row);
    void closePage();
    // Starts a new page unless `height` fits or the page holds nothing yet.
    void makeRoom(double height, qsizetype row);
    void place(const BandContent &content);

    Report &m_report;
    const RowSource &m_rows;
    QDateTime m_printDateTime;
    ResourceTable m_resources;
    std::unique_ptr<BandRenderer> m_renderer;

    Phase m_phase = Phase::NotStarted;
    std::vector<GroupState> m_groups;
    // For each row, the outermost group level that breaks before it
    // (level count: none); one extra entry after the last row.
    std::vector<int> m_breakLevel;
    LayoutCursor m_cursor;

    // Detail bands rendered ahead of placing, from m_firstPrepared on.
    std::deque<BandContent> m_prepared;
    qsizetype m_firstPrepared = 0;

    // Where completed pages go: the caller's, or a relayout's own.
    std::vector<ComposedPage> *m_completed = nullptr;
    LayoutCursor m_stepStart;
    bool m_inStep = false;
    // The page being filled and where it was opened.
    std::unique_ptr<LaidOutPage> m_page;
    std::shared_ptr<const Checkpoint> m_openedFrom;
};

} // namespace r209::engine
