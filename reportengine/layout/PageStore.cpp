/*
 * Holds finished pages in order, drops old ones from memory and makes them again on request. New
 * pages come in through add(), which trims at once; page() looks in the main list, then among
 * pages relaid earlier, and only then asks the composer.
 */
#include "reportengine/layout/PageStore.h"

#include <algorithm>
#include <stdexcept>

namespace r209::engine {

PageStore::PageStore(PageComposer &composer)
    : m_composer(composer)
{
}

void PageStore::add(std::vector<PageComposer::ComposedPage> &completed)
{
    for (PageComposer::ComposedPage &page : completed)
        m_pages.push_back(std::move(page));
    completed.clear();
    releaseOld();
}

void PageStore::setRetained(int count)
{
    m_retained = std::max(0, count);
    releaseOld();
}

void PageStore::releaseOld()
{
    if (m_retained <= 0)
        return;
    // With 10 pages and 3 retained, entries 1 to 6 lose their page; 0 and 7 to 9 keep theirs.
    const int keepFrom = this->count() - m_retained;
    for (; m_releasedBefore < keepFrom; ++m_releasedBefore) {
        PageComposer::ComposedPage &page = m_pages[std::size_t(m_releasedBefore)];
        if (page.from)
            page.page.reset();
    }
}

const LaidOutPage &PageStore::page(int index) const
{
    const PageComposer::ComposedPage &stored = m_pages.at(std::size_t(index));
    if (stored.page)
        return *stored.page;
    for (auto it = m_relaidOut.begin(); it != m_relaidOut.end(); ++it) {
        if (it->first == index) {
            if (it != m_relaidOut.begin())
                std::rotate(m_relaidOut.begin(), it, std::next(it));
            return *m_relaidOut.front().second;
        }
    }
    std::unique_ptr<LaidOutPage> page = m_composer.relayout(*stored.from, index + 1);
    if (!page)
        throw std::logic_error("PageStore: page could not be laid out again");
    m_relaidOut.emplace_front(index, std::move(page));
    // One entry stays even when no limit is set, because the returned reference points into it.
    while (int(m_relaidOut.size()) > std::max(1, m_retained))
        m_relaidOut.pop_back();
    return *m_relaidOut.front().second;
}

} // namespace r209::engine
