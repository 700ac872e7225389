#pragma once

#include <QString>
#include <QStringList>

// The text a reader gets out of a PDF file, as poppler's pdftotext extracts it.
namespace PdfText {

enum class Layout { Reading, Columns };

// The file's text; `Columns` keeps the columns of a line together. When
// pdftotext is missing, fails or gives no output at all (a blank page still
// gives its form feed), the current test fails with pdftotext's message and
// the result is null.
QString extract(const QString &pdfFile, Layout layout = Layout::Reading);

// Pages are separated by form feeds in pdftotext's output.
QStringList pages(const QString &text);

} // namespace PdfText
