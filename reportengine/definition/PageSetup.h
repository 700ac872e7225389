#pragma once

#include <QMarginsF>
#include <QSizeF>

namespace r209::engine {

// Paper and margins in millimetres. Bands are as wide as the space between
// the left and right margins; element positions count from the left margin.
struct PageSetup
{
    QSizeF paperSize{210.0, 297.0}; // A4 portrait
    QMarginsF margins{6.35, 6.35, 6.35, 6.35};
};

} // namespace r209::engine
