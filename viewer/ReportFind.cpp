#include "viewer/ReportFind.h"

#include "reportengine/layout/LaidOutPage.h"
#include "reportengine/layout/ReportRun.h"

namespace r209 {

void ReportFind::setRun(engine::ReportRun *run)
{
    m_run = run;
    m_pageTexts.clear();
    dropMatches();
}

void ReportFind::clear()
{
    m_search.setPattern(QString(), false);
    dropMatches();
}

void ReportFind::dropMatches()
{
    m_matches.clear();
    m_searchedPages = 0;
    m_current = -1;
}

void ReportFind::collectPages()
{
    if (!m_run)
        return;
    // The list is shared with the page, not copied.
    for (int index = int(m_pageTexts.size()); index < m_run->pageCount(); ++index)
        m_pageTexts.append(m_run->page(index).texts);
}

bool ReportFind::searchNewPages()
{
    if (!m_run || m_search.isEmpty())
        return false;
    const qsizetype before = m_matches.size();
    collectPages();
    for (; m_searchedPages < m_pageTexts.size(); ++m_searchedPages)
        m_matches.append(m_search.find(m_pageTexts[m_searchedPages], m_searchedPages));
    return m_matches.size() != before;
}

ReportFind::Result ReportFind::start(const QString &text, bool accentSensitive, int fromPage)
{
    dropMatches();
    m_search.setPattern(text, accentSensitive);
    searchNewPages();
    if (m_search.isEmpty() || !m_run)
        return Result::NotFound;
    // The step forward lands on the first match on or after `fromPage`;
    // with none found yet there, on the next match to come.
    for (int i = 0; i < m_matches.size(); ++i) {
        if (m_matches[i].page >= fromPage) {
            m_current = i - 1;
            break;
        }
    }
    if (m_current == -1 && !m_matches.isEmpty() && m_matches.constLast().page < fromPage)
        m_current = int(m_matches.size()) - 1;
    return step(+1);
}

ReportFind::Result ReportFind::next()
{
    return step(+1);
}

ReportFind::Result ReportFind::previous()
{
    return step(-1);
}

ReportFind::Result ReportFind::step(int direction)
{
    if (!m_run || m_search.isEmpty())
        return Result::NotFound;
    int next = m_current + direction;
    // Pages still to come may hold the next match (or, going back past the
    // first, the last one): lay them out until one does.
    if (direction > 0) {
        while (next >= m_matches.size() && !m_run->isFinished()) {
            m_run->layoutNextPage();
            searchNewPages();
        }
    } else if (next < 0) {
        while (!m_run->isFinished()) {
            m_run->layoutNextPage();
            searchNewPages();
        }
    }
    if (m_matches.isEmpty()) {
        m_current = -1;
        return Result::NotFound;
    }
    Result result = Result::Found;
    if (next >= m_matches.size()) {
        next = 0;
        result = Result::Wrapped;
    } else if (next < 0) {
        next = int(m_matches.size()) - 1;
        result = m_current < 0 ? Result::Found : Result::Wrapped;
    }
    m_current = next;
    return result;
}

} // namespace r209
