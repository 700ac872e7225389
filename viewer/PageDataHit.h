#pragma once

#include <QPointF>
#include <QRectF>

namespace r209::engine {
struct LaidOutPage;
}

namespace r209 {

// Which printed value of the rows lies at a point of a laid-out page: the
// text runs that keep their field and row, measured as they are painted.
class PageDataHit
{
public:
    // The index of the text run printed from a field at `paperPoint`
    // (millimetres from the paper's corner), -1 when none is there.
    static int textAt(const engine::LaidOutPage &page, const QPointF &paperPoint);
    // Where text run `index` lies on its page, in millimetres.
    static QRectF box(const engine::LaidOutPage &page, int index);
};

} // namespace r209
