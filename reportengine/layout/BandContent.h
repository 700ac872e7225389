#pragma once

#include "reportengine/layout/LaidOutPage.h"

namespace r209::engine {

// A band rendered for one place in the report, before it is put on a page:
// x in millimetres from the paper's left edge, y from the band's top.
struct BandContent
{
    double height = 0;
    QList<PageShape> shapes;
    QList<PageText> texts;
};

} // namespace r209::engine
