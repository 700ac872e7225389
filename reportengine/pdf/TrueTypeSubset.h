#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QSet>

namespace r209::engine::pdf {

// A TrueType font file holding only the glyphs a document uses: the other
// glyphs keep their numbers but lose their outlines, so glyph numbers in
// the document stay valid. Composite glyphs bring their parts along.
class TrueTypeSubset
{
public:
    // Empty when the font has no TrueType outlines ('glyf' table).
    static QByteArray build(const QRawFont &font, QSet<quint16> glyphs);
};

} // namespace r209::engine::pdf
