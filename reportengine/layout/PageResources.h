#pragma once

#include "reportengine/definition/TextStyle.h"

#include <QImage>
#include <QList>

namespace r209::engine {

// What pages of one run refer to by index: text styles and pictures.
// Entries are added as the run meets them and never change or move, so
// pages laid out earlier stay valid while later ones are laid out.
struct PageResources
{
    QList<TextStyle> styles;
    QList<QImage> images;
};

} // namespace r209::engine
