#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The pages of a PDF file as a reader shows them: rendered by poppler's
// pdftoppm, the renderer behind the usual Linux PDF viewers.
namespace PdfPages {

// Whether pdftoppm is installed; a test that needs it skips without it.
bool rendererAvailable();

// Every page of the file at `dotsPerInch` (Format_RGB32), the paper's
// top-left corner at pixel (0, 0). When pdftoppm fails, the current test
// fails with pdftoppm's message and the list is empty.
QList<QImage> render(const QString &pdfFile, int dotsPerInch);

} // namespace PdfPages
