/*
 * Shows one page with its shadow, border and search marks, and converts between viewport pixels
 * and millimetres on the paper. pixelsPerMillimetre() is the base of it all: page size, scroll
 * ranges, marks and point conversions derive from it and are worked out afresh from the fit, the
 * page and the viewport size. Whatever changes one of these must call updateScrollBars(), because
 * pageRect() places the page by the scroll bars' values.
 */
#include "viewer/PageView.h"

#include "viewer/ReportViewer.h"
#include "reportengine/layout/LaidOutPage.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace r209 {

namespace {

// About a dozen screen pages at page width.
constexpr qint64 pageCacheBytes = 48 * 1024 * 1024;
// Dead space around the page, in pixels.
constexpr int margin = 30;
// Pixels per scroll step, and also the space ensureVisible() wants above and below a box.
constexpr int lineStep = 20;

} // namespace

PageView::PageView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_cache(pageCacheBytes)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    m_cache.setPaperColour(palette().color(QPalette::Base));
    // paintEvent() fills the whole viewport itself.
    viewport()->setAutoFillBackground(false);
}

void PageView::setPage(const engine::LaidOutPage *page)
{
    m_page = page ? std::make_shared<const engine::LaidOutPage>(*page) : nullptr;
    m_highlights.clear();
    m_currentHighlight = -1;
    updateScrollBars();
    // Only the vertical position starts over; the horizontal one stays as far as the new range
    // allows.
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void PageView::setFit(Fit fit, int percentage)
{
    m_fit = fit;
    m_percentage = percentage;
    updateScrollBars();
    viewport()->update();
}

double PageView::pixelsPerMillimetre() const
{
    // Callers divide by the scale, so it must not be zero when there is no page or its paper is
    // empty.
    if (!m_page || m_page->paperSize.isEmpty())
        return 1.0;
    const QSizeF paper = m_page->paperSize;
    // At least one pixel is left, so a viewport no wider than its two margins still gives a
    // positive scale.
    const double width = std::max(1, viewport()->width() - 2 * margin);
    const double height = std::max(1, viewport()->height() - 2 * margin);
    switch (m_fit) {
    case Fit::PageWidth:
        return width / paper.width();
    case Fit::WholePage:
        // The smaller ratio lets both sides fit: 800 x 600 free pixels on A4 give min(3.81, 2.02)
        // = 2.02.
        return std::min(width / paper.width(), height / paper.height());
    case Fit::Percentage:
        break;
    }
    // At 100 % and 96 dots per inch this is 3.78 pixels per millimetre, so 210 mm take 794 pixels.
    return m_percentage / 100.0 * logicalDpiX() / 25.4;
}

QSize PageView::pagePixelSize() const
{
    if (!m_page)
        return {};
    const double scale = pixelsPerMillimetre();
    return QSize(std::max(1, qRound(m_page->paperSize.width() * scale)),
                 std::max(1, qRound(m_page->paperSize.height() * scale)));
}

void PageView::updateScrollBars()
{
    const QSize content = m_page ? pagePixelSize() + QSize(2 * margin, 2 * margin) : QSize();
    const QSize visible = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - visible.width()));
    horizontalScrollBar()->setPageStep(visible.width());
    horizontalScrollBar()->setSingleStep(lineStep);
    verticalScrollBar()->setRange(0, std::max(0, content.height() - visible.height()));
    verticalScrollBar()->setPageStep(visible.height());
    verticalScrollBar()->setSingleStep(lineStep);
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The viewport size sets the ranges and, in the two fitted modes, the scale as well.
    updateScrollBars();
}

void PageView::scrollContentsBy(int, int)
{
    // Nothing is shifted: paintEvent() places the page anew from the scroll bars' values.
    viewport()->update();
}

void PageView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        m_cache.setPaperColour(palette().color(QPalette::Base));
    QAbstractScrollArea::changeEvent(event);
}

void PageView::setHighlights(const QList<QRectF> &boxes, int current)
{
    m_highlights = boxes;
    m_currentHighlight = current;
    viewport()->update();
}

QRect PageView::pageRect() const
{
    const QSize size = pagePixelSize();
    const int contentWidth = size.width() + 2 * margin;
    // A page narrower than the viewport is centred: 600 pixels in 1000 start at 200. Vertically it
    // is never centred, but starts one margin down and scrolls from there.
    const int left = contentWidth < viewport()->width()
                         ? (viewport()->width() - size.width()) / 2
                         : margin - horizontalScrollBar()->value();
    return QRect(QPoint(left, margin - verticalScrollBar()->value()), size);
}

QPointF PageView::paperPoint(const QPoint &viewportPoint) const
{
    const double scale = pixelsPerMillimetre();
    const QPoint corner = pageRect().topLeft();
    // The result is not clamped: a point beside the page gives negative values or values beyond
    // the paper size.
    return QPointF((viewportPoint.x() - corner.x()) / scale, (viewportPoint.y() - corner.y()) / scale);
}

QPoint PageView::viewportPoint(const QPointF &paperPoint) const
{
    const double scale = pixelsPerMillimetre();
    const QPoint corner = pageRect().topLeft();
    return QPoint(corner.x() + qRound(paperPoint.x() * scale), corner.y() + qRound(paperPoint.y() * scale));
}

void PageView::ensureVisible(const QRectF &box)
{
    if (!m_page)
        return;
    const double scale = pixelsPerMillimetre();
    // Content coordinates: the page's corner sits at (margin, margin).
    const QRectF pixels(margin + box.x() * scale, margin + box.y() * scale, box.width() * scale, box.height() * scale);
    const QRect visible(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), viewport()->size());
    // With 600 visible pixels at scroll 0, a box from 590 to 605 passes the limit of 579, so the
    // bar goes to 597.5 - 300, rounded to 298. The scroll bar clamps the value, so a box near the
    // page's end may stay off centre.
    if (pixels.top() < visible.top() + lineStep || pixels.bottom() > visible.bottom() - lineStep)
        verticalScrollBar()->setValue(qRound(pixels.center().y() - visible.height() / 2.0));
    if (pixels.left() < visible.left() || pixels.right() > visible.right())
        horizontalScrollBar()->setValue(qRound(pixels.center().x() - visible.width() / 2.0));
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    if (!m_page)
        return;

    const QRect page = pageRect();
    painter.fillRect(page.translated(3, 3), palette().color(QPalette::Shadow));
    // The image is asked for at exactly the size drawn, so it is not stretched.
    painter.drawImage(page.topLeft(), m_cache.image(*m_page, page.size()));
    painter.setPen(palette().color(QPalette::Shadow));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the -1.
    painter.drawRect(page.adjusted(0, 0, -1, -1));

    // Marks go over the cached picture, so finding never renders a page.
    const double scale = pixelsPerMillimetre();
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_highlights.size(); ++i) {
        const QRectF &box = m_highlights[i];
        const QRectF pixels(page.left() + box.x() * scale, page.top() + box.y() * scale, box.width() * scale,
                            box.height() * scale);
        // Both colours are translucent, so the text stays readable; a current index of -1 equals
        // no `i`.
        painter.fillRect(pixels, i == m_currentHighlight ? currentHighlightColour() : highlightColour());
    }
}

} // namespace r209
