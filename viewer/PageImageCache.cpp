/*
 * Renders laid-out pages to images on demand and holds them in order of last use, dropping the
 * oldest once their total size passes the byte budget. A lookup matches page number and pixel
 * size, so one page can be held at several sizes. The paper colour is painted into each image,
 * which is why changing it empties the cache.
 */
#include "viewer/PageImageCache.h"

#include "reportengine/layout/LaidOutPage.h"
#include "reportengine/painting/PagePainter.h"

#include <QPainter>

namespace r209 {

PageImageCache::PageImageCache(qint64 byteBudget, QColor paperColour)
    : m_budget(byteBudget)
    , m_paperColour(paperColour)
{
}

void PageImageCache::setPaperColour(const QColor &colour)
{
    if (colour == m_paperColour)
        return;
    m_paperColour = colour;
    clear();
}

void PageImageCache::clear()
{
    m_entries.clear();
    m_bytes = 0;
}

QImage PageImageCache::image(const engine::LaidOutPage &page, const QSize &size)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->pageNumber == page.number && it->image.size() == size) {
            m_entries.splice(m_entries.begin(), m_entries, it);
            return m_entries.front().image;
        }
    }
    QImage rendered = render(page, size);
    m_entries.push_front({page.number, rendered});
    m_bytes += rendered.sizeInBytes();
    // The entry just added stays even when it alone exceeds the budget.
    while (m_entries.size() > 1 && m_bytes > m_budget) {
        m_bytes -= m_entries.back().image.sizeInBytes();
        m_entries.pop_back();
    }
    return rendered;
}

QImage PageImageCache::render(const engine::LaidOutPage &page, const QSize &size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(m_paperColour);
    // Painting needs a non-empty image, and a zero paper width would be a divisor below.
    if (page.paperSize.width() <= 0 || size.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // One scale serves both axes: 420 pixels for 210 mm give 2 pixels per millimetre, so `size`
    // must keep the paper's proportions.
    const qreal scale = size.width() / page.paperSize.width();
    painter.scale(scale, scale);
    engine::paintPage(page, painter);
    return image;
}

} // namespace r209
