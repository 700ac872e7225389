#pragma once

#include "reportengine/layout/PageResources.h"

#include <QList>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <memory>

namespace r209::engine {

// One text run on one line, already aligned and cut to its box: painting
// only draws it. Coordinates in millimetres from the paper's top-left corner.
// A run printed from a field of the rows keeps where its value came from, so
// that a viewer can tell what lies under the mouse; painting ignores it.
struct PageText
{
    float x = 0;          // left end of the text
    float baseline = 0;   // y of the baseline
    quint16 style = 0;    // index into PageResources::styles
    qint16 field = -1;    // the RowSource field printed, -1 for none
    qint32 row = -1;      // the row it was printed from, -1 for none
    QString text;
};

// Lines, boxes and pictures. Millimetres from the paper's top-left corner.
struct PageShape
{
    enum class Kind : quint8 { Line, Rectangle, RoundedRectangle, Image };

    Kind kind = Kind::Line;
    quint16 image = 0;    // index into PageResources::images (Image)
    float x = 0, y = 0, width = 0, height = 0; // Line: from (x, y) to (x + width, y)
    float penPoints = 0;  // line weight or border weight; 0 = no border
    QRgb fill = 0;        // qAlpha 0 = not filled
};

// A laid-out page: a compact display list that any painter can draw
// (see paintPage). Shapes are drawn first, texts over them.
struct LaidOutPage
{
    int number = 0;                                   // 1-based
    QSizeF paperSize;                                 // millimetres
    QList<PageShape> shapes;
    QList<PageText> texts;
    std::shared_ptr<const PageResources> resources;   // shared by all pages of a run
};

} // namespace r209::engine
