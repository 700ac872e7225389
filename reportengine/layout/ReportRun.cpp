#include "reportengine/layout/ReportRun.h"

#include "reportengine/layout/PageComposer.h"

#include <algorithm>
#include <stdexcept>

namespace r209::engine {

ReportRun::ReportRun(Report &report, const RowSource &rows, const QDateTime &printDateTime)
    : m_composer(std::make_unique<PageComposer>(report, rows, printDateTime))
{
}

ReportRun::~ReportRun() = default;

bool ReportRun::layoutNextPage()
{
    const bool added = m_composer->composeNextPage();
    releaseOldPages();
    return added;
}

void ReportRun::layoutAll()
{
    while (layoutNextPage()) {
    }
}

void ReportRun::setRetainedPages(int count)
{
    m_retained = std::max(0, count);
    releaseOldPages();
}

void ReportRun::releaseOldPages()
{
    if (m_retained <= 0)
        return;
    const int keepFrom = pageCount() - m_retained;
    for (; m_releasedBefore < keepFrom; ++m_releasedBefore)
        m_composer->releasePage(std::size_t(m_releasedBefore));
}

bool ReportRun::isFinished() const
{
    return m_composer->isFinished();
}

int ReportRun::pageCount() const
{
    return int(m_composer->pages().size());
}

const LaidOutPage &ReportRun::page(int index) const
{
    const auto &laidOut = m_composer->pages().at(std::size_t(index));
    if (laidOut)
        return *laidOut;
    for (auto it = m_relaidOut.begin(); it != m_relaidOut.end(); ++it) {
        if (it->first == index) {
            if (it != m_relaidOut.begin())
                std::rotate(m_relaidOut.begin(), it, std::next(it));
            return *m_relaidOut.front().second;
        }
    }
    std::unique_ptr<LaidOutPage> page = m_composer->relayoutPage(std::size_t(index));
    if (!page)
        throw std::logic_error("ReportRun: page could not be laid out again");
    m_relaidOut.emplace_front(index, std::move(page));
    while (int(m_relaidOut.size()) > std::max(1, m_retained))
        m_relaidOut.pop_back();
    return *m_relaidOut.front().second;
}

QSizeF ReportRun::pageSizeMm() const
{
    return m_composer->paperSize();
}

const Report &ReportRun::report() const
{
    return m_composer->report();
}

QDateTime ReportRun::printDateTime() const
{
    return m_composer->printDateTime();
}

} // namespace r209::engine
