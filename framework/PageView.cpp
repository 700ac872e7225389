/*
 * Draws one laid-out page on a scrollable grey desk, with margins, a drop shadow and a border. The
 * fit mode and viewport size give a scale in pixels per millimetre, from which the page's pixel
 * size, the scroll ranges and the painted position all follow. Whatever changes the page, the fit
 * or the viewport must therefore pass through updateScrollBars before the next paint. The page
 * image comes from a cache, which has to be told when the paper colour changes.
 */
#include "framework/PageView.h"

#include "framework/ReportViewer.h"
#include "reportengine/layout/LaidOutPage.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace r209 {

namespace {

// About a dozen screen pages at page width.
constexpr qint64 pageCacheBytes = 48 * 1024 * 1024;
constexpr int margin = ReportViewer::pageMargin;
constexpr int lineStep = 20;

} // namespace

PageView::PageView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_cache(pageCacheBytes)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    m_cache.setPaperColour(palette().color(QPalette::Base));
    // paintEvent fills the whole viewport itself, so a background fill by Qt would be wasted work.
    viewport()->setAutoFillBackground(false);
}

void PageView::setPage(const engine::LaidOutPage *page)
{
    // Null empties the view: both scroll ranges drop to 0 and paintEvent stops after the
    // background.
    m_page = page ? std::make_shared<const engine::LaidOutPage>(*page) : nullptr;
    updateScrollBars();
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
    // An empty paper size would make the divisions below divide by zero.
    if (!m_page || m_page->paperSize.isEmpty())
        return 1.0;
    const QSizeF paper = m_page->paperSize;
    const double width = std::max(1, viewport()->width() - 2 * margin);
    const double height = std::max(1, viewport()->height() - 2 * margin);
    switch (m_fit) {
    case Fit::PageWidth:
        return width / paper.width();
    case Fit::WholePage:
        return std::min(width / paper.width(), height / paper.height());
    case Fit::Percentage:
        break;
    }
    // Percentages refer to physical size at the screen's logical resolution: 100 % at 96 dpi is 96
    // / 25.4 = 3.78 pixels per millimetre, so paper 210 mm wide becomes 794 pixels.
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
    // Content that fits gives a negative difference, cut to 0 so that there is nothing to scroll.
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
    updateScrollBars();
}

void PageView::scrollContentsBy(int, int)
{
    // Every paint places the page from the scroll bar values, so scrolling needs a repaint and no
    // shifting of pixels.
    viewport()->update();
}

void PageView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        m_cache.setPaperColour(palette().color(QPalette::Base));
    QAbstractScrollArea::changeEvent(event);
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    if (!m_page)
        return;

    const QSize size = pagePixelSize();
    const int contentWidth = size.width() + 2 * margin;
    // A page that fits with its margins is centred: 600 pixels in a viewport of 1000 start at 200.
    // A wider one starts at the margin and moves left by the scroll value.
    const int left = contentWidth < viewport()->width()
                         ? (viewport()->width() - size.width()) / 2
                         : margin - horizontalScrollBar()->value();
    const QPoint corner(left, margin - verticalScrollBar()->value());
    const QRect pageRect(corner, size);
    painter.fillRect(pageRect.translated(3, 3), palette().color(QPalette::Shadow));
    painter.drawImage(corner, m_cache.image(*m_page, size));
    painter.setPen(palette().color(QPalette::Shadow));
    // A one-pixel pen draws a rectangle one pixel larger than its size, so the border is shrunk to
    // stay on the page.
    painter.drawRect(pageRect.adjusted(0, 0, -1, -1));
}

} // namespace r209
