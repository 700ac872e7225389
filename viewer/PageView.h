#pragma once

#include "viewer/PageImageCache.h"

#include <QAbstractScrollArea>

#include <memory>

namespace r209::engine {
struct LaidOutPage;
}

namespace r209 {

// One page on a grey surround, scrolled by the scroll bars. The scale is
// chosen by the owner; the view only converts it to pixels.
class PageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class Fit { WholePage, PageWidth, Percentage };

    explicit PageView(QWidget *parent = nullptr);

    // The page to show (null: none); scrolls to its top.
    void setPage(const engine::LaidOutPage *page);
    const engine::LaidOutPage *page() const { return m_page.get(); }

    void setFit(Fit fit, int percentage);
    // Device pixels per millimetre of paper at the current fit.
    double pixelsPerMillimetre() const;
    // The page's size in pixels at the current fit.
    QSize pagePixelSize() const;

    const PageImageCache &cache() const { return m_cache; }

    // Found texts to mark over the page, in millimetres on the paper; the
    // one at `current` (-1: none) in a colour of its own. Cleared by
    // setPage().
    void setHighlights(const QList<QRectF> &boxes, int current);
    const QList<QRectF> &highlights() const { return m_highlights; }
    // Scrolls so that `box` (millimetres) is in sight.
    void ensureVisible(const QRectF &box);
    // Where the page is drawn in the viewport, in pixels.
    QRect pageRect() const;
    // A point of the viewport on the paper, in millimetres, and back.
    QPointF paperPoint(const QPoint &viewportPoint) const;
    QPoint viewportPoint(const QPointF &paperPoint) const;

    static QColor highlightColour() { return QColor(255, 220, 0, 120); }
    static QColor currentHighlightColour() { return QColor(255, 110, 0, 150); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;

private:
    void updateScrollBars();

    // A copy of the page shown (its lists are shared, not copied): a run that
    // keeps only recent pages may let go of the one handed to setPage().
    std::shared_ptr<const engine::LaidOutPage> m_page;
    Fit m_fit = Fit::PageWidth;
    int m_percentage = 100;
    PageImageCache m_cache;
    QList<QRectF> m_highlights;
    int m_currentHighlight = -1;
};

} // namespace r209
