/*
 * Measures how far two rendered pages differ, working on 8-bit grey pictures. grey() makes them,
 * box() scans one for dark pixels and edgeDistances() compares two such boxes.
 * largestCellDifference() takes the pictures themselves and needs no boxes. The scans read one
 * byte per pixel, so they depend on the format grey() produces.
 */
#include "PageInk.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace PageInk {

namespace {

// Fringe pixels lighter than this are not ink.
constexpr int InkBelow = 200;

} // namespace

QImage grey(const QImage &picture)
{
    // RGB32 stores a pixel as one QRgb, which makes the cast of the scan line below valid whatever
    // format came in.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QImage result(rgb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *out = result.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            out[x] = uchar(qGray(in[x]));
    }
    return result;
}

QRect box(const QImage &grey)
{
    // Starting outside the picture lets the first ink pixel set all four edges; right stays -1
    // when there is none.
    int left = grey.width(), top = grey.height(), right = -1, bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            if (line[x] < InkBelow) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

EdgeDistances edgeDistances(const QRect &a, const QRect &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull() ? EdgeDistances{} : EdgeDistances{INT_MAX, INT_MAX};
    // Lefts 10 and 12 with rights 50 and 49 give a horizontal distance of 2.
    return {std::max(std::abs(a.left() - b.left()), std::abs(a.right() - b.right())),
            std::max(std::abs(a.top() - b.top()), std::abs(a.bottom() - b.bottom()))};
}

int largestCellDifference(const QImage &a, const QImage &b, int cellPixels)
{
    const int width = std::min(a.width(), b.width());
    const int height = std::min(a.height(), b.height());
    int largest = 0;
    for (int top = 0; top < height; top += cellPixels) {
        for (int left = 0; left < width; left += cellPixels) {
            const int cellRight = std::min(left + cellPixels, width);
            const int cellBottom = std::min(top + cellPixels, height);
            long sumA = 0, sumB = 0;
            for (int y = top; y < cellBottom; ++y) {
                const uchar *lineA = a.constScanLine(y);
                const uchar *lineB = b.constScanLine(y);
                for (int x = left; x < cellRight; ++x) {
                    sumA += lineA[x];
                    sumB += lineB[x];
                }
            }
            // Cells at the right and bottom border may be cut short: with width 25 and cells of
            // 10, the last is 5 wide.
            const long pixels = long(cellRight - left) * (cellBottom - top);
            // Sums are compared, not pixels, so ink shifted inside a cell cancels out. The
            // division drops fractions: 2550 over 100 pixels gives 25.
            largest = std::max(largest, int(std::abs(sumA - sumB) / pixels));
        }
    }
    return largest;
}

} // namespace PageInk
