#pragma once

#include "reportengine/definition/TextStyle.h"

#include <QImage>
#include <QList>

namespace r209::engine {

// What pages of one run refer to by index: text styles and pictures.
// Built once when a run starts and never changed afterwards.
struct PageResources
{
    QList<TextStyle> styles;
    QList<QImage> images;
};

} // namespace r209::engine
