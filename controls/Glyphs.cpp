/*
 * Each public function wraps a drawing in a QIcon, and the strokes run later, whenever
 * GlyphIconEngine needs a picture, on a painter already scaled to the 24-unit square. Shapes are
 * painted back to front, so the order of the calls decides what covers what. Half-unit coordinates
 * put the centre of a one-unit outline in the middle of a pixel at 24 by 24.
 */
#include "controls/Glyphs.h"

#include "controls/GlyphIconEngine.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <functional>

namespace r209::Glyphs {

namespace {

const QColor ink(0x1f, 0x2d, 0x5a);
const QColor paper(0xff, 0xff, 0xff);
const QColor accent(0x2e, 0x7d, 0x32);

// A line of the 24-unit design, but never thinner than one pixel of the
// picture: at the form's small glyphs a half-pixel outline would only smear.
QPen outline(const QPainter &p, qreal width)
{
    // At 16 pixels the scale is 0.667, so a width of 1 grows to 1.5 units, exactly one pixel; at
    // 48 pixels it stays 1 unit, two pixels. The painter must already be scaled when this is
    // called.
    const qreal scale = p.transform().m11();
    return QPen(ink, scale > 0 ? std::max(width, 1.0 / scale) : width);
}

QIcon drawn(const std::function<void(QPainter &)> &draw)
{
    // QIcon takes ownership of the engine.
    return QIcon(new GlyphIconEngine(draw));
}

// `x` is the left edge whichever way it points; the triangle is 8 units wide and runs from 5 to
// 19, centred on 12.
void triangle(QPainter &p, bool pointsLeft, qreal x)
{
    QPainterPath path;
    if (pointsLeft) {
        path.moveTo(x, 12);
        path.lineTo(x + 8, 5);
        path.lineTo(x + 8, 19);
    } else {
        path.moveTo(x + 8, 12);
        path.lineTo(x, 5);
        path.lineTo(x, 19);
    }
    path.closeSubpath();
    p.fillPath(path, ink);
}

} // namespace

QIcon preview()
{
    return drawn([](QPainter &p) {
        p.setPen(outline(p, 1));
        p.setBrush(paper);
        p.drawRect(QRectF(3.5, 2.5, 12, 16));
        for (int y = 6; y <= 12; y += 3)
            p.drawLine(QPointF(6, y + 0.5), QPointF(13, y + 0.5));
        // The lens comes after the page, to cover its lower right part.
        p.setPen(QPen(ink, 2));
        p.setBrush(QColor(0xd6, 0xe9, 0xff));
        p.drawEllipse(QPointF(14, 13), 4.5, 4.5);
        p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(17.5, 16.5), QPointF(21, 20));
    });
}

QIcon print()
{
    return drawn([](QPainter &p) {
        p.setPen(outline(p, 1));
        p.setBrush(paper);
        p.drawRect(QRectF(6.5, 2.5, 11, 8));
        p.setBrush(QColor(0x9e, 0xa7, 0xb8));
        // The body hides the lower edge of the sheet behind it, and the sheet drawn next lies over
        // the body as the printed page.
        p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 2, 2);
        p.setBrush(paper);
        p.drawRect(QRectF(6.5, 14.5, 11, 7));
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawEllipse(QPointF(18.5, 12), 1, 1);
    });
}

QIcon exit()
{
    return drawn([](QPainter &p) {
        p.setPen(outline(p, 1));
        p.setBrush(QColor(0xc8, 0xa0, 0x6e));
        p.drawRect(QRectF(3.5, 2.5, 10, 19));
        p.setBrush(ink);
        p.drawEllipse(QPointF(11, 12), 1, 1);
        p.setPen(QPen(QColor(0xc6, 0x28, 0x28), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The shaft starts inside the door, whose right edge is at 13.5, and so crosses it.
        p.drawLine(QPointF(13, 12), QPointF(21, 12));
        p.drawLine(QPointF(18, 9), QPointF(21, 12));
        p.drawLine(QPointF(18, 15), QPointF(21, 12));
    });
}

QIcon firstPage()
{
    return drawn([](QPainter &p) {
        p.fillRect(QRectF(5, 5, 2.5, 14), ink);
        triangle(p, true, 9);
    });
}

QIcon priorPage()
{
    // From 8 to 16, centred in the square.
    return drawn([](QPainter &p) { triangle(p, true, 8); });
}

QIcon nextPage()
{
    return drawn([](QPainter &p) { triangle(p, false, 8); });
}

QIcon lastPage()
{
    return drawn([](QPainter &p) {
        // Mirrors firstPage() about 12: its bar from 5 to 7.5 becomes 16.5 to 19, and its triangle
        // from 9 to 17 becomes 7 to 15.
        triangle(p, false, 7);
        p.fillRect(QRectF(16.5, 5, 2.5, 14), ink);
    });
}

QIcon save()
{
    return drawn([](QPainter &p) {
        p.setPen(outline(p, 1));
        p.setBrush(QColor(0x3f, 0x6f, 0xb5));
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
        p.setBrush(paper);
        p.drawRect(QRectF(6.5, 3.5, 11, 7));
        p.setBrush(QColor(0x9e, 0xa7, 0xb8));
        p.drawRect(QRectF(7.5, 14.5, 9, 6));
        p.fillRect(QRectF(13, 5, 2, 4), ink);
    });
}

QIcon find()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(ink, 2));
        p.setBrush(QColor(0xd6, 0xe9, 0xff));
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.setPen(QPen(ink, 3.5, Qt::SolidLine, Qt::RoundCap));
        // Starts within the ring's stroke, so that no gap shows between lens and handle.
        p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
    });
}

} // namespace r209::Glyphs
