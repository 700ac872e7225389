#pragma once

#include "viewer/PageTextSearch.h"

#include <QList>
#include <QString>

namespace r209::engine {
class ReportRun;
struct PageText;
} // namespace r209::engine

namespace r209 {

// Where a search in a report's pages stands, without showing anything: the
// matches found so far (in page order), the one current, and the moves
// between them. Pages still to be laid out are searched as they come; a
// move past the last match found lays out more pages of the run until one
// holds the next match, and only then wraps around.
class ReportFind
{
public:
    enum class Result { Found, Wrapped, NotFound };

    // Starts over on `run` (may be null), keeping the text searched for.
    void setRun(engine::ReportRun *run);
    // Drops the text searched for and every match.
    void clear();

    // Takes the texts of the pages laid out since the last call. The run
    // may let old pages go, so its owner calls this after every page.
    void collectPages();
    // Searches the pages collected since the last look (collecting first);
    // true when that found more matches.
    bool searchNewPages();

    // A new search: its first match on or after `fromPage` (0-based).
    Result start(const QString &text, bool accentSensitive, int fromPage);
    Result next();
    Result previous();

    const PageTextSearch &search() const { return m_search; }
    // Where a match lies on its page, in millimetres.
    QRectF box(const engine::LaidOutPage &page, const TextMatch &match) { return m_search.box(page, match); }
    const QList<TextMatch> &matches() const { return m_matches; }
    int matchCount() const { return int(m_matches.size()); }
    // 0-based index of the current match, -1 when none.
    int currentMatch() const { return m_current; }

private:
    Result step(int direction);
    void dropMatches();

    engine::ReportRun *m_run = nullptr;
    PageTextSearch m_search;
    // Every laid-out page's text runs, taken as the page is laid out: the run
    // lets old pages go, and a search must not lay them out again.
    QList<QList<engine::PageText>> m_pageTexts;
    QList<TextMatch> m_matches;
    int m_searchedPages = 0;
    int m_current = -1;
};

} // namespace r209
