/*
 * Draws a laid-out page with a QPainter whose transform maps page millimetres to device pixels.
 * paintPage() takes that transform off the painter and maps positions and sizes itself, so pens
 * and fonts are sized for the device. Shapes are drawn first and texts over them, and the
 * painter's state is put back at the end.
 */
#include "reportengine/painting/PagePainter.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <optional>
#include <vector>

namespace r209::engine {

namespace {

constexpr double MillimetresPerPoint = 25.4 / 72.0;
constexpr double CornerRadiusMm = 2.0;

// A font whose size on this device matches the page's millimetres under a
// transform of `pixelsPerMm`: the painter converts points with the
// device's resolution, not with the world transform.
QFont deviceFont(const TextStyle &style, double pixelsPerMm, double deviceDpi)
{
    QFont font(style.family);
    // On a 96 dpi screen at double zoom, pixelsPerMm is about 7.56, so a 10 point style becomes 10
    // * 7.56 * 25.4 / 96 = 20 points.
    font.setPointSizeF(style.pointSize * pixelsPerMm * 25.4 / deviceDpi);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setKerning(false); // as measured by the layout
    return font;
}

void paintShape(const PageShape &shape, const PageResources &resources, const QTransform &toDevice, QPainter &painter)
{
    // Pen widths follow the vertical scale; the transform is taken to scale and shift, not rotate.
    const double scale = toDevice.m22();
    const QRectF box = toDevice.mapRect(QRectF(shape.x, shape.y, shape.width, shape.height));
    switch (shape.kind) {
    case PageShape::Kind::Line: {
        QPen pen(Qt::black, shape.penPoints * MillimetresPerPoint * scale);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(box.topLeft(), box.topRight());
        break;
    }
    case PageShape::Kind::Rectangle:
    case PageShape::Kind::RoundedRectangle: {
        // Qt draws a pen of width 0 as a one pixel line, so a shape without a border needs NoPen.
        if (shape.penPoints > 0)
            painter.setPen(QPen(Qt::black, shape.penPoints * MillimetresPerPoint * scale));
        else
            painter.setPen(Qt::NoPen);
        painter.setBrush(qAlpha(shape.fill) ? QBrush(QColor::fromRgba(shape.fill)) : QBrush(Qt::NoBrush));
        if (shape.kind == PageShape::Kind::Rectangle)
            painter.drawRect(box);
        else
            painter.drawRoundedRect(box, CornerRadiusMm * toDevice.m11(), CornerRadiusMm * scale);
        painter.setBrush(Qt::NoBrush);
        break;
    }
    case PageShape::Kind::Image:
        if (shape.image < resources.images.size())
            painter.drawImage(box, resources.images[shape.image]);
        break;
    }
}

} // namespace

double pixelsPerMillimetre(double dotsPerInch)
{
    return dotsPerInch / 25.4;
}

void paintPage(const LaidOutPage &page, QPainter &painter)
{
    if (!page.resources)
        return;
    const PageResources &resources = *page.resources;
    const QTransform toDevice = painter.worldTransform();
    const double deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 72.0;

    painter.save();
    // toDevice must be read before this; with the transform left in place, mapped points would be
    // transformed twice.
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    for (const PageShape &shape : page.shapes)
        paintShape(shape, resources, toDevice, painter);

    // Fonts are built on first use, one per style, and set only when the style differs from the
    // one in use.
    std::vector<std::optional<QFont>> fonts(std::size_t(resources.styles.size()));
    int current = -1;
    for (const PageText &text : page.texts) {
        if (text.style != current) {
            // A text whose style is out of range is skipped and current stays, so it still matches
            // the painter's font.
            if (text.style >= resources.styles.size())
                continue;
            current = text.style;
            const TextStyle &style = resources.styles[current];
            std::optional<QFont> &font = fonts[std::size_t(current)];
            if (!font)
                font = deviceFont(style, toDevice.m22(), deviceDpi);
            painter.setFont(*font);
            painter.setPen(style.color);
        }
        painter.drawText(toDevice.map(QPointF(text.x, text.baseline)), text.text);
    }
    painter.restore();
}

} // namespace r209::engine
