#pragma once

#include <QImage>
#include <QRect>

// Where two pictures of the same page put their ink, compared the way a
// reader would notice a difference: the box each element's ink covers, and
// the grey levels averaged over small cells. Two rasterisers draw the same
// glyphs and edges a pixel apart here and there; a moved, resized or missing
// element shifts a whole edge or empties whole cells. The comparisons take
// pictures made by grey().
namespace PageInk {

// The picture in grey levels (Format_Grayscale8), every colour weighed the
// same way whoever drew it (renderers' own grey conversions differ).
QImage grey(const QImage &picture);

// The smallest rectangle holding every pixel darker than the faint
// anti-aliased fringe (where rasterisers differ most); null on a blank page.
QRect box(const QImage &grey);

// The largest distances, in pixels, between corresponding left or right
// edges and between top or bottom edges of two ink boxes: 0 for two blank
// pages, huge when only one is blank.
struct EdgeDistances
{
    int horizontal = 0;
    int vertical = 0;
};
EdgeDistances edgeDistances(const QRect &a, const QRect &b);

// The largest difference of mean grey level (0…255) between corresponding
// square cells of `cellPixels` on a side, over the area both pictures cover.
int largestCellDifference(const QImage &a, const QImage &b, int cellPixels);

} // namespace PageInk
