#include "reportengine/layout/ReportRun.h"

#include "reportengine/layout/PageComposer.h"

namespace r209::engine {

ReportRun::ReportRun(Report &report, const RowSource &rows, const QDateTime &printDateTime)
    : m_composer(std::make_unique<PageComposer>(report, rows, printDateTime))
{
}

ReportRun::~ReportRun() = default;

bool ReportRun::layoutNextPage()
{
    return m_composer->composeNextPage();
}

void ReportRun::layoutAll()
{
    while (m_composer->composeNextPage()) {
    }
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
    return *m_composer->pages().at(std::size_t(index));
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
