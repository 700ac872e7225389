#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include <list>

namespace r209::engine {
struct LaidOutPage;
}

namespace r209 {

// Pages rendered to images, most recently used first, within a byte budget:
// a viewer that pages through thousands of pages keeps only the last few.
class PageImageCache
{
public:
    explicit PageImageCache(qint64 byteBudget, QColor paperColour = Qt::white);

    // The whole page painted at `size` pixels; rendered on a miss.
    QImage image(const engine::LaidOutPage &page, const QSize &size);
    void clear();

    qint64 bytes() const { return m_bytes; }
    int count() const { return int(m_entries.size()); }
    void setPaperColour(const QColor &colour);

private:
    struct Entry
    {
        int pageNumber = 0;
        QImage image;
    };

    QImage render(const engine::LaidOutPage &page, const QSize &size) const;

    std::list<Entry> m_entries;
    qint64 m_bytes = 0;
    qint64 m_budget = 0;
    QColor m_paperColour;
};

} // namespace r209
