#pragma once

#include <QIcon>

namespace r209 {

// The tool buttons' pictures, drawn here in a few strokes so that the forms
// need no image files; each is painted at the size and screen scale it is
// shown at (see GlyphIconEngine).
namespace Glyphs {

QIcon preview();    // a page under a magnifying glass
QIcon print();      // a printer
QIcon exit();       // an open door with an arrow
QIcon firstPage();  // bar and triangle pointing left
QIcon priorPage();  // triangle pointing left
QIcon nextPage();   // triangle pointing right
QIcon lastPage();   // triangle pointing right and bar
QIcon save();       // a diskette
QIcon find();       // a magnifying glass

} // namespace Glyphs

} // namespace r209
