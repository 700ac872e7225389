#pragma once

#include "reportengine/layout/LaidOutPage.h"
#include "reportengine/layout/PageComposer.h"

#include <deque>
#include <memory>
#include <vector>

namespace r209::engine {

// The pages of a run as the composer completes them, each with the
// checkpoint it can be laid out again from. With a limit of retained
// pages, an older page is let go (never the first, which has no
// checkpoint) and, when asked for again, laid out again from its
// checkpoint: a long report need not hold every page in memory.
class PageStore
{
public:
    explicit PageStore(PageComposer &composer);

    void add(std::vector<PageComposer::ComposedPage> &completed);
    int count() const { return int(m_pages.size()); }
    // 0-based; see ReportRun::page for how long the reference holds.
    const LaidOutPage &page(int index) const;
    // 0 keeps every page.
    void setRetained(int count);

private:
    void releaseOld();

    PageComposer &m_composer;
    // A page let go is a null entry; its checkpoint stays.
    std::vector<PageComposer::ComposedPage> m_pages;
    int m_retained = 0;
    int m_releasedBefore = 1;
    // Pages let go and asked for again, most recent first.
    mutable std::deque<std::pair<int, std::unique_ptr<LaidOutPage>>> m_relaidOut;
};

} // namespace r209::engine
