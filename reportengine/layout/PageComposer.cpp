/*
 * Lays a report out from top to bottom by placing rendered bands at a running y and closing a page
 * when the next band does not fit. composeNextPage() runs steps, one for each row and a last one
 * for the summary, until a page is completed. What changes along the way (position, sums, open
 * groups, next row, pages closed) is kept in m_cursor, and a copy taken before a step is enough
 * for relayout() to build a page again. Groups, break levels and the renderer are set up by
 * start(), which must have run first. Detail bands rendered ahead wait in m_prepared until their
 * row is placed.
 */
#include "reportengine/layout/PageComposer.h"

#include "reportengine/definition/Report.h"

namespace r209::engine {

namespace {

// Rounding slack when comparing heights in millimetres.
constexpr double Epsilon = 1e-6;

} // namespace

// The report and the rows are held by reference and must outlive the composer. An invalid time is
// replaced by the current one here, once for the whole run.
PageComposer::PageComposer(Report &report, const RowSource &rows, const QDateTime &printDateTime)
    : m_report(report), m_rows(rows), m_printDateTime(printDateTime.isValid() ? printDateTime : QDateTime::currentDateTime())
{
}

PageComposer::~PageComposer() = default;

QSizeF PageComposer::paperSize() const
{
    return m_report.pageSetup().paperSize;
}

bool PageComposer::composeNextPage(std::vector<ComposedPage> &completed)
{
    // The caller's list may already hold pages, so growth is what counts. One step can close
    // several pages, and a false result means the report is finished.
    const std::size_t before = completed.size();
    m_completed = &completed;
    if (m_phase == Phase::NotStarted)
        start();
    while (completed.size() == before && m_phase != Phase::Done) {
        // Taken before step() advances nextRow, so laying out from this copy repeats the whole
        // step.
        m_stepStart = m_cursor;
        m_inStep = true;
        step();
        m_inStep = false;
    }
    // The list belongs to the caller and may be gone after this call.
    m_completed = nullptr;
    return completed.size() > before;
}

void PageComposer::step()
{
    // nextRow is raised before placeRow() runs. While row 7 is being placed it is 8, which is why
    // closePage() and freshPageRoom() take nextRow - 1 as the current row.
    if (m_cursor.nextRow < m_rows.rowCount())
        placeRow(m_cursor.nextRow++);
    else
        finishReport();
}

void PageComposer::resumeFrom(const LayoutCursor &checkpoint)
{
    m_cursor = checkpoint;
    // Only where the page being filled ends matters; its bands are not kept.
    m_page = std::make_unique<LaidOutPage>();
    m_page->number = m_cursor.closedPages + 1;
    m_page->paperSize = paperSize();
    m_page->resources = m_resources.shared();
    // Details rendered ahead belong to the other position. preparedDetail() counts from
    // m_firstPrepared, so it must match the next row while the list is empty.
    m_prepared.clear();
    m_firstPrepared = m_cursor.nextRow;
}

std::unique_ptr<LaidOutPage> PageComposer::relayout(const Checkpoint &from, int pageNumber)
{
    // Set the running layout aside, lay out from the checkpoint until the
    // page is closed, then put the running layout back.
    struct RunningLayout
    {
        PageComposer &composer;
        const Phase phase;
        const LayoutCursor cursor;
        std::unique_ptr<LaidOutPage> page;
        std::shared_ptr<const Checkpoint> openedFrom;
        std::deque<BandContent> prepared;
        const qsizetype firstPrepared;
        std::vector<ComposedPage> *completed;
        // Runs on every way out, exceptions included, and also takes m_completed off the local
        // list.
        ~RunningLayout()
        {
            composer.m_cursor = cursor;
            composer.m_page = std::move(page);
            composer.m_openedFrom = std::move(openedFrom);
            composer.m_prepared = std::move(prepared);
            composer.m_firstPrepared = firstPrepared;
            composer.m_phase = phase;
            composer.m_completed = completed;
        }
    } running{*this,          m_phase, m_cursor, std::move(m_page), std::move(m_openedFrom), std::move(m_prepared),
              m_firstPrepared, m_completed};

    std::vector<ComposedPage> closed;
    m_completed = &closed;
    resumeFrom(from);
    // The running layout may already be done, which would end the loop before its first step.
    m_phase = Phase::Rows;
    std::unique_ptr<LaidOutPage> result;
    while (!result && m_phase != Phase::Done) {
        step();
        // A step that began on page 4 may close it before filling page 5. When page 5 is wanted,
        // page 4 turns up here first, without its earlier bands, and is dropped.
        for (ComposedPage &candidate : closed) {
            if (candidate.page && candidate.page->number == pageNumber)
                result = std::move(candidate.page);
        }
        closed.clear();
    }
    // Null when the report ends without closing a page of that number.
    return result;
}

void PageComposer::start()
{
    // Called before styles, locale, margins and groups are read, so that changes it makes to them
    // take effect.
    if (m_report.beforePrint())
        m_report.beforePrint()();
    m_resources.registerStyles(m_report);
    m_renderer = std::make_unique<BandRenderer>(m_rows, m_resources, m_report.locale(),
                                                m_report.pageSetup().margins.left(),
                                                m_printDateTime.toString(m_report.printDateTimeFormat()));
    m_cursor.sums = SumTotals(m_report, m_rows);
    for (const auto &group : m_report.groups())
        m_groups.push_back({group.get(), m_rows.indexOf(group->breakField())});
    // No group is open yet, so the first page reprints no group headers.
    m_cursor.groupOpen.assign(m_groups.size(), false);
    computeBreaks();

    if (m_rows.rowCount() == 0) {
        // No rows: one blank page, no bands at all.
        auto page = std::make_unique<LaidOutPage>();
        page->number = 1;
        page->paperSize = paperSize();
        page->resources = m_resources.shared();
        m_completed->push_back({std::move(page), nullptr});
        m_cursor.closedPages = 1;
        m_phase = Phase::Done;
        return;
    }
    m_phase = Phase::Rows;
    // Must come before the limit is set, as it works out bodyTop and bodyBottom, which
    // freshPageRoom() reads.
    openPage(0);
    // A band taller than a fresh page's body could never be placed whole:
    // its running text is cut to that height instead of laid out page
    // after page below the paper's edge.
    m_renderer->setMaximumHeight(freshPageRoom(int(m_groups.size())));
}

// Stores for each row the outermost group that starts there, or the number of groups if none does.
// With country and city as groups, the rows (A, X), (A, Y), (B, Y) get 0, 1, 0: a new country also
// starts a new city, even one with the same value. Row 0 and the extra entry after the last row
// stay 0, so all groups open at the start and close at the end.
void PageComposer::computeBreaks()
{
    const qsizetype count = m_rows.rowCount();
    const int levels = int(m_groups.size());
    m_breakLevel.assign(std::size_t(count + 1), 0);
    for (qsizetype row = 1; row < count; ++row) {
        int level = levels;
        for (int m = 0; m < levels; ++m) {
            const int field = m_groups[m].field;
            // Compared with the row before, so equal values form one group only where they are
            // adjacent. A break field that is not found causes no break.
            if (field >= 0 && m_rows.value(row, field) != m_rows.value(row - 1, field)) {
                level = m;
                break;
            }
        }
        m_breakLevel[row] = level;
    }
}

void PageComposer::placeRow(qsizetype row)
{
    const int levels = int(m_groups.size());
    for (int level = m_breakLevel[row]; level < levels; ++level)
        openGroup(level, row);

    // The reference points into m_prepared and is valid until pop_front() below.
    const BandContent &detail = preparedDetail(row);
    makeRoom(detail.height, row);
    place(detail);
    // Added after the detail is placed, so a page closed to make room for this row does not count
    // it, and before the groups close, so their footers do.
    m_cursor.sums.add(row);
    m_prepared.pop_front();
    ++m_firstPrepared;

    // Groups ending with this row close from the innermost outwards, the reverse of how they
    // opened.
    for (int level = levels - 1; level >= m_breakLevel[row + 1]; --level)
        closeGroup(level, row);
}

void PageComposer::finishReport()
{
    const qsizetype last = m_rows.rowCount() - 1;
    const Band &summary = m_report.summary();
    if (summary.isVisible()) {
        // The height is asked for first and the band rendered afterwards, because making room may
        // change the page number it prints.
        makeRoom(m_renderer->height(summary, last), last);
        place(m_renderer->render(summary, BandContext{last, m_page->number, &m_cursor.sums}));
    }
    closePage();
    m_phase = Phase::Done;
}

void PageComposer::openGroup(int level, qsizetype row)
{
    const Group &group = *m_groups[level].group;
    // On a page without body content neither rule applies, since a break would leave an empty page
    // behind.
    if (m_cursor.pageHasBody && ((group.newPage() && row > 0) || (group.keepTogether() && keepTogetherBreaks(level, row)))) {
        closePage();
        openPage(row);
    }
    makeRoom(m_renderer->height(group.header(), row), row);
    place(m_renderer->render(group.header(), BandContext{row, m_page->number, &m_cursor.sums}));
    // Set after the header is placed. Were it set earlier, a page opened on the way here would
    // reprint the header and it would appear twice.
    m_cursor.groupOpen[std::size_t(level)] = true;
}

void PageComposer::closeGroup(int level, qsizetype row)
{
    const Group &group = *m_groups[level].group;
    if (group.footer().isVisible()) {
        makeRoom(m_renderer->height(group.footer(), row), row);
        place(m_renderer->render(group.footer(), BandContext{row, m_page->number, &m_cursor.sums}));
    }
    // Reset after the footer has printed the totals, and also when the footer is hidden. Until the
    // next line the group counts as open, so a footer that moves to a new page gets the reprinted
    // header above it.
    m_cursor.sums.reset(&group);
    m_cursor.groupOpen[std::size_t(level)] = false;
}

// Says whether the group should move to a new page. With 60 mm left and 200 mm on a fresh page, a
// group of 50 mm stays and one of 120 mm moves; one of 300 mm stays if its opening fits into the
// 60 mm.
bool PageComposer::keepTogetherBreaks(int level, qsizetype row)
{
    const double room = m_cursor.bodyBottom - m_cursor.y;
    const double fresh = freshPageRoom(level);
    const double whole = groupHeight(level, row, qMax(room, fresh));
    if (whole <= room + Epsilon)
        return false;
    if (whole <= fresh + Epsilon)
        return true;
    // Taller than a page anyway: start here if its opening fits.
    return startHeight(level, row) > room + Epsilon;
}

const BandContent &PageComposer::preparedDetail(qsizetype row)
{
    // Renders as far ahead as asked and keeps the results, so the callback runs once for each row,
    // in order, however often the running layout looks ahead. The page is not known yet, hence
    // page number 0.
    while (m_firstPrepared + qsizetype(m_prepared.size()) <= row) {
        const qsizetype next = m_firstPrepared + qsizetype(m_prepared.size());
        if (m_report.beforeDetailPrint())
            m_report.beforeDetailPrint()(m_rows, next);
        m_prepared.push_back(m_renderer->render(m_report.detail(), BandContext{next, 0, nullptr}));
    }
    return m_prepared[std::size_t(row - m_firstPrepared)];
}

qsizetype PageComposer::groupEnd(int level, qsizetype row) const
{
    qsizetype end = row + 1;
    const qsizetype count = m_rows.rowCount();
    // Deeper breaks belong to the group; the first row that starts this level or an outer one ends
    // it.
    while (end < count && m_breakLevel[end] > level)
        ++end;
    return end;
}

// Adds up the bands in the order placeRow() places them, with the group's own header and footer
// counted once and outer groups left out. A result above the limit is only a part of the full
// height.
double PageComposer::groupHeight(int level, qsizetype row, double limit)
{
    const int levels = int(m_groups.size());
    const qsizetype end = groupEnd(level, row);
    double height = m_renderer->height(m_groups[level].group->header(), row);
    for (qsizetype k = row; k < end; ++k) {
        for (int m = qMax(level + 1, m_breakLevel[k]); m < levels; ++m)
            height += m_renderer->height(m_groups[m].group->header(), k);
        height += detailHeight(k);
        for (int m = levels - 1; m >= qMax(level + 1, m_breakLevel[k + 1]); --m)
            height += m_renderer->height(m_groups[m].group->footer(), k);
        if (height > limit + Epsilon)
            return height; // taller than anything it is compared with: no need to look further ahead
    }
    return height + m_renderer->height(m_groups[level].group->footer(), end - 1);
}

// The least that must fit for a tall group to start here: its header and the first inner group,
// or, if that is taller than a page too, the opening of that group in turn. At the innermost level
// it is the header and one detail.
double PageComposer::startHeight(int level, qsizetype row)
{
    const double header = m_renderer->height(m_groups[level].group->header(), row);
    if (level + 1 >= int(m_groups.size()))
        return header + detailHeight(row);
    const double fresh = freshPageRoom(level + 1);
    const double inner = groupHeight(level + 1, row, fresh);
    if (inner <= fresh + Epsilon)
        return header + inner;
    return header + startHeight(level + 1, row);
}

// Height left on a new page after the reprinted headers of the groups outside `level`: a body from
// 30 to 280 mm and one such header of 10 mm leave 240 mm. bodyTop is usable here because it is
// taken before group headers are placed.
double PageComposer::freshPageRoom(int level) const
{
    double top = m_cursor.bodyTop;
    for (int m = 0; m < level; ++m) {
        const Group &group = *m_groups[m].group;
        if (group.reprintHeader())
            top += m_renderer->height(group.header(), m_cursor.nextRow - 1);
    }
    return m_cursor.bodyBottom - top;
}

void PageComposer::openPage(qsizetype row)
{
    const PageSetup &setup = m_report.pageSetup();
    // A page opened during a step can be laid out again from the step's start.
    m_openedFrom = m_inStep ? std::make_shared<const Checkpoint>(m_stepStart) : nullptr;
    m_page = std::make_unique<LaidOutPage>();
    m_page->number = m_cursor.closedPages + 1;
    m_page->paperSize = setup.paperSize;
    m_page->resources = m_resources.shared();

    m_cursor.y = setup.margins.top();
    place(m_renderer->render(m_report.pageHeader(), BandContext{row, m_page->number, &m_cursor.sums}));
    m_cursor.bodyTop = m_cursor.y;
    // The footer's height is reserved in advance: 297 mm paper, a 10 mm margin and a 12 mm footer
    // end the body at 275 mm.
    m_cursor.bodyBottom = setup.paperSize.height() - setup.margins.bottom() - m_renderer->height(m_report.pageFooter(), row);
    for (std::size_t level = 0; level < m_groups.size(); ++level) {
        const Group &group = *m_groups[level].group;
        if (m_cursor.groupOpen[level] && group.reprintHeader())
            place(m_renderer->render(group.header(), BandContext{row, m_page->number, &m_cursor.sums}));
    }
    // place() has set this for the headers too. Clearing it makes them not count as body, so a
    // tall band does not leave a page of headers behind.
    m_cursor.pageHasBody = false;
}

void PageComposer::closePage()
{
    const qsizetype row = qMin(m_cursor.nextRow, m_rows.rowCount()) - 1;
    const BandContent footer = m_renderer->render(m_report.pageFooter(), BandContext{row, m_page->number, &m_cursor.sums});
    // Moves down to the bottom margin however full the page is.
    m_cursor.y = m_report.pageSetup().paperSize.height() - m_report.pageSetup().margins.bottom() - footer.height;
    place(footer);
    ++m_cursor.closedPages;
    // m_page is empty from here on, so openPage() must follow before anything else is placed.
    m_completed->push_back({std::move(m_page), std::move(m_openedFrom)});
}

void PageComposer::makeRoom(double height, qsizetype row)
{
    // A page without body takes the band whatever its height, as a new page would offer no more
    // room. The slack keeps a band that fills the page exactly from being pushed on by rounding.
    if (m_cursor.pageHasBody && m_cursor.y + height > m_cursor.bodyBottom + Epsilon) {
        closePage();
        openPage(row);
    }
}

void PageComposer::place(const BandContent &content)
{
    const auto offset = float(m_cursor.y);
    // Works on copies because the content counts from the band's top and must stay that way; x
    // already counts from the paper's edge.
    for (PageShape shape : content.shapes) {
        shape.y += offset;
        m_page->shapes.append(shape);
    }
    for (PageText text : content.texts) {
        text.baseline += offset;
        m_page->texts.append(std::move(text));
    }
    m_cursor.y += content.height;
    // A hidden or empty band does not count as body.
    if (content.height > 0 || !content.texts.isEmpty() || !content.shapes.isEmpty())
        m_cursor.pageHasBody = true;
}

} // namespace r209::engine
