/*
 * Ties the composer that lays pages out to the store that holds them: layoutNextPage() passes
 * finished pages from one to the other, and the queries are forwarded to one of the two.
 */
#include "reportengine/layout/ReportRun.h"

#include "reportengine/layout/PageComposer.h"
#include "reportengine/layout/PageStore.h"

#include <vector>

namespace r209::engine {

ReportRun::ReportRun(Report &report, const RowSource &rows, const QDateTime &printDateTime)
    : m_composer(std::make_unique<PageComposer>(report, rows, printDateTime))
    , m_pages(std::make_unique<PageStore>(*m_composer))
{
}

// Defined here, where both member types are complete, as unique_ptr needs to delete them.
ReportRun::~ReportRun() = default;

bool ReportRun::layoutNextPage()
{
    std::vector<PageComposer::ComposedPage> completed;
    const bool added = m_composer->composeNextPage(completed);
    // One call can finish several pages, so the count may grow by more than one.
    m_pages->add(completed);
    return added;
}

void ReportRun::layoutAll()
{
    while (layoutNextPage()) {
    }
}

void ReportRun::setRetainedPages(int count)
{
    m_pages->setRetained(count);
}

bool ReportRun::isFinished() const
{
    return m_composer->isFinished();
}

int ReportRun::pageCount() const
{
    return m_pages->count();
}

const LaidOutPage &ReportRun::page(int index) const
{
    return m_pages->page(index);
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
