/*
 * Encodes text as glyph numbers of one font face and later writes the PDF objects that make those
 * numbers readable. While pages are built, appendText looks up each character through glyphFor,
 * which also records the glyph in m_used. write then derives the width list, the ToUnicode map and
 * the embedded subset from m_used, so text appended after it would use glyphs the file may not
 * describe.
 */
#include "reportengine/pdf/PdfFont.h"

#include "reportengine/pdf/Deflater.h"
#include "reportengine/pdf/PdfObjectWriter.h"
#include "reportengine/pdf/PdfSyntax.h"
#include "reportengine/pdf/TrueTypeSubset.h"

#include <QSet>

namespace r209::engine::pdf {

namespace {

// Font tables are big-endian: the bytes FF 38 give -200. A missing or short table reads as 0.
qint16 readSigned16(const QByteArray &data, qsizetype at)
{
    if (at + 2 > data.size())
        return 0;
    return qint16((quint8(data[at]) << 8) | quint8(data[at + 1]));
}

// A character above U+FFFF becomes a surrogate pair, so U+1F600 is written as D83DDE00.
void appendUtf16Hex(QByteArray &out, char32_t character)
{
    const QString text = QString::fromUcs4(&character, 1);
    for (const QChar unit : text)
        appendHex16(out, unit.unicode());
}

} // namespace

PdfFont::PdfFont(const QFont &face, QByteArray resourceName, int objectNumber)
    : m_face(face), m_resourceName(std::move(resourceName)), m_objectNumber(objectNumber)
{
    QFont sized = face;
    sized.setPixelSize(1000);
    sized.setKerning(false);
    m_raw = QRawFont::fromFont(sized);
    // At one pixel per font unit, design advances come out in font units.
    m_raw.setPixelSize(m_raw.unitsPerEm());
    // -1 means not looked up yet; 0 cannot serve for that, being the number of the missing glyph.
    m_latin1.fill(-1);
}

quint16 PdfFont::glyphFor(char32_t character)
{
    // Both caches return early without touching m_used, which is right because the first lookup of
    // a character has already recorded its glyph.
    if (character < 256 && m_latin1[character] >= 0)
        return quint16(m_latin1[character]);
    if (character >= 256) {
        const auto found = m_others.constFind(character);
        if (found != m_others.constEnd())
            return *found;
    }
    const QList<quint32> glyphs = m_raw.glyphIndexesForString(QString::fromUcs4(&character, 1));
    const auto glyph = quint16(glyphs.isEmpty() ? 0 : glyphs.constFirst());
    if (character < 256)
        m_latin1[character] = glyph;
    else
        m_others.insert(character, glyph);
    // emplace leaves an existing entry alone: when several characters share a glyph, the first one
    // used stays its text in the ToUnicode map.
    m_used.emplace(glyph, character);
    return glyph;
}

void PdfFont::appendText(QByteArray &out, const QString &text)
{
    // A literal string of two bytes per glyph: half the size of hex digits.
    out.append('(');
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t character = text[i].unicode();
        // A valid surrogate pair is joined into one character and takes one glyph; a lone
        // surrogate is looked up as it stands.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const quint16 glyph = glyphFor(character);
        // The high byte goes first, as Identity-H expects. Bytes that mean something inside a
        // literal string are escaped, so glyph 0x0028 becomes 00, a backslash and 28.
        for (const char byte : {char(glyph >> 8), char(glyph & 0xFF)}) {
            switch (byte) {
            case '(': case ')': case '\\':
                out.append('\\');
                out.append(byte);
                break;
            case '\r': // readers would turn a bare CR into LF
                out.append("\\r", 2);
                break;
            default:
                out.append(byte);
            }
        }
    }
    out.append(')');
}

QByteArray PdfFont::postScriptName() const
{
    QByteArray name = m_raw.familyName().toLatin1();
    name.replace(' ', "");
    if (name.isEmpty())
        name = "Font";
    const bool bold = m_raw.weight() >= QFont::DemiBold;
    const bool italic = m_raw.style() != QFont::StyleNormal;
    if (bold || italic)
        name += QByteArray("-") + (bold ? "Bold" : "") + (italic ? "Italic" : "");
    // Subset fonts carry a six-letter tag; derive it from the resource name.
    QByteArray tag = "RZAAAA";
    // The number in the resource name becomes the last two letters: F1 gives RZAAAB, and F27 gives
    // RZAABB, since 27 / 26 and 27 % 26 are both 1.
    const int number = m_resourceName.mid(1).toInt();
    tag[4] = char('A' + number / 26 % 26);
    tag[5] = char('A' + number % 26);
    return tag + '+' + name;
}

QByteArray PdfFont::widths() const
{
    QByteArray out = "[";
    // PDF widths count 1000 units per em, whatever the face uses: an advance of 1024 in a face of
    // 2048 units is written as 500. The font's default width /DW is 0, so a used glyph left out of
    // this list would not move the text on.
    const double scale = 1000.0 / m_raw.unitsPerEm();
    for (const auto &[glyph, character] : m_used) {
        Q_UNUSED(character);
        const QList<QPointF> advances = m_raw.advancesForGlyphIndexes({glyph}, QRawFont::UseDesignMetrics);
        out += QByteArray::number(glyph) + " [";
        appendNumber(out, advances.isEmpty() ? 0.0 : advances.constFirst().x() * scale);
        out += "] ";
    }
    out += ']';
    return out;
}

QByteArray PdfFont::toUnicodeMap() const
{
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto entry = m_used.cbegin();
    while (entry != m_used.cend()) {
        QByteArray block;
        int count = 0;
        // A bfchar section may hold at most 100 entries, so 250 glyphs make sections of 100, 100
        // and 50. The count stands before the entries, hence the separate block.
        for (; entry != m_used.cend() && count < 100; ++entry, ++count) {
            block += '<';
            appendHex16(block, entry->first);
            block += "> <";
            appendUtf16Hex(block, entry->second);
            block += ">\n";
        }
        map += QByteArray::number(count) + " beginbfchar\n" + block + "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
}

void PdfFont::write(PdfObjectWriter &writer) const
{
    const QByteArray name = postScriptName();
    // The numbers are reserved up front because the dictionaries refer to objects that are written
    // after them.
    const int descendant = writer.reserve();
    const int descriptor = writer.reserve();
    const int fontFile = writer.reserve();
    const int toUnicode = writer.reserve();
    const auto ref = [](int number) { return QByteArray::number(number) + " 0 R"; };

    writer.writeObject(m_objectNumber, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name
                                           + " /Encoding /Identity-H /DescendantFonts [" + ref(descendant)
                                           + "] /ToUnicode " + ref(toUnicode) + " >>");
    writer.writeObject(descendant, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name
                                       + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                                       + " /FontDescriptor " + ref(descriptor) + " /CIDToGIDMap /Identity /DW 0 /W "
                                       + widths() + " >>");

    // The bounding box comes from head at offsets 36 to 42 (xMin, yMin, xMax, yMax), the ascent
    // and descent from hhea at 4 and 6. They are in font units and are scaled to 1000 per em like
    // the widths.
    const QByteArray head = m_raw.fontTable("head");
    const QByteArray hhea = m_raw.fontTable("hhea");
    const double scale = 1000.0 / m_raw.unitsPerEm();
    QByteArray box;
    for (int at : {36, 38, 40, 42}) {
        appendNumber(box, readSigned16(head, at) * scale);
        box += ' ';
    }
    QByteArray metrics = "/Ascent ";
    appendNumber(metrics, readSigned16(hhea, 4) * scale);
    metrics += " /Descent ";
    appendNumber(metrics, readSigned16(hhea, 6) * scale);
    metrics += " /CapHeight ";
    appendNumber(metrics, readSigned16(hhea, 4) * scale);
    const bool italic = m_raw.style() != QFont::StyleNormal;
    writer.writeObject(descriptor, "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + QByteArray(italic ? "96" : "32")
                                       + " /FontBBox [" + box.trimmed() + "] /ItalicAngle " + QByteArray(italic ? "-12" : "0")
                                       + ' ' + metrics + " /StemV 80 /FontFile2 " + ref(fontFile) + " >>");

    QSet<quint16> glyphs;
    for (const auto &[glyph, character] : m_used) {
        Q_UNUSED(character);
        glyphs.insert(glyph);
    }
    // Page text holds the face's own glyph numbers and /CIDToGIDMap is Identity, so those numbers
    // must still find the same glyphs in the subset.
    const QByteArray subset = TrueTypeSubset::build(m_raw, glyphs);
    Deflater deflater(6);
    // /Length1 is the font's size before compression, while writeStream adds /Length for the
    // compressed bytes.
    writer.writeStream(fontFile, "/Filter /FlateDecode /Length1 " + QByteArray::number(subset.size()), deflater.compress(subset));
    writer.writeStream(toUnicode, "/Filter /FlateDecode", deflater.compress(toUnicodeMap()));
}

} // namespace r209::engine::pdf
