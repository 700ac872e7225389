#include "viewer/PageDataHit.h"

#include "reportengine/layout/LaidOutPage.h"
#include "viewer/PageTextSearch.h"

namespace r209 {

namespace {

// A run's box measured with the search's measurer: the same width painting gives.
QRectF measured(PageTextSearch &measurer, const engine::LaidOutPage &page, int index)
{
    return measurer.box(page, TextMatch{page.number - 1, index, 0, int(page.texts[index].text.size())});
}

} // namespace

int PageDataHit::textAt(const engine::LaidOutPage &page, const QPointF &paperPoint)
{
    PageTextSearch measurer;
    for (int index = 0; index < page.texts.size(); ++index) {
        const engine::PageText &text = page.texts[index];
        // Cheap rejection first: the point must be near the run's baseline.
        if (text.field < 0 || paperPoint.x() < text.x || std::abs(paperPoint.y() - text.baseline) > 10.0)
            continue;
        if (measured(measurer, page, index).contains(paperPoint))
            return index;
    }
    return -1;
}

QRectF PageDataHit::box(const engine::LaidOutPage &page, int index)
{
    if (index < 0 || index >= page.texts.size())
        return {};
    PageTextSearch measurer;
    return measured(measurer, page, index);
}

} // namespace r209
