#pragma once

#include "reportengine/layout/LaidOutPage.h"

class QPainter;

namespace r209::engine {

// Paints one laid-out page on any painter: a QImage for the screen, a
// QPrinter, a QPdfWriter. Nothing is laid out here; the page is drawn as
// its display list says.
//
// The painter's world transform must map millimetres on the paper to
// device pixels, with scaling and translation only. A viewer showing a
// page at `zoom` on a screen of `dpi` dots per inch, with the page's corner
// at `origin`, does:
//
//     painter.translate(origin);
//     painter.scale(zoom * dpi / 25.4, zoom * dpi / 25.4);
//     paintPage(page, painter);
//
// For a printer the scale is resolution() / 25.4, with full-page mode on so
// that the device's origin is the paper's corner (as the viewer prints).
// PDF files do not come through here: PdfReportWriter writes the display
// list itself (see ReportFileWriter::writePdf). Fonts are sized for the device from the transform, so text
// keeps its proportions at every zoom. The painter's state is restored.
void paintPage(const LaidOutPage &page, QPainter &painter);

// The transform described above for a device of `dotsPerInch`.
double pixelsPerMillimetre(double dotsPerInch);

} // namespace r209::engine
