#pragma once

#include "reportengine/layout/BandContent.h"
#include "reportengine/layout/BandRenderer.h"
#include "reportengine/layout/ResourceTable.h"
#include "reportengine/layout/SumTotals.h"

#include <QDateTime>
#include <deque>
#include <memory>
#include <vector>

namespace r209::engine {

class Band;
class Group;
class Report;
class RowSource;

// The layout state machine behind ReportRun: places the bands of one row
// per step and hands out pages as they are completed.
class PageComposer
{
public:
    PageComposer(Report &report, const RowSource &rows, const QDateTime &printDateTime);

    // Places bands until at least one more page is complete; false when done.
    bool composeNextPage();
    bool isFinished() const { return m_phase == Phase::Done; }
    const std::vector<std::unique_ptr<LaidOutPage>> &pages() const { return m_pages; }
    QSizeF paperSize() const;
    const Report &report() const { return m_report; }
    const QDateTime &printDateTime() const { return m_printDateTime; }

private:
    enum class Phase { NotStarted, Rows, Done };

    struct GroupState
    {
        const Group *group = nullptr;
        int field = -1;
        bool open = false;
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
    std::unique_ptr<SumTotals> m_sums;

    Phase m_phase = Phase::NotStarted;
    std::vector<GroupState> m_groups;
    // For each row, the outermost group level that breaks before it
    // (level count: none); one extra entry after the last row.
    std::vector<int> m_breakLevel;
    qsizetype m_nextRow = 0;

    // Detail bands rendered ahead of placing, from m_firstPrepared on.
    std::deque<BandContent> m_prepared;
    qsizetype m_firstPrepared = 0;

    std::vector<std::unique_ptr<LaidOutPage>> m_pages;
    std::unique_ptr<LaidOutPage> m_page;
    double m_y = 0;
    double m_bodyBottom = 0;
    double m_bodyTop = 0;
    bool m_pageHasBody = false;
};

} // namespace r209::engine
