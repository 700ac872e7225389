#pragma once

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <array>
#include <map>

namespace r209::engine::pdf {

class PdfObjectWriter;

// One font face of a PDF document as a composite font: text is written as
// two-byte glyph numbers, the face is embedded as a subset of the glyphs
// used, and a ToUnicode map lets readers extract the text exactly.
class PdfFont
{
public:
    // `objectNumber` is the number reserved for the font's dictionary.
    PdfFont(const QFont &face, QByteArray resourceName, int objectNumber);

    const QByteArray &resourceName() const { return m_resourceName; }
    int objectNumber() const { return m_objectNumber; }

    // Appends the text as a string of two-byte glyph numbers, "(...)".
    void appendText(QByteArray &out, const QString &text);
    // Writes the font's objects: call once, after the last page.
    void write(PdfObjectWriter &writer) const;

private:
    quint16 glyphFor(char32_t character);
    QByteArray postScriptName() const;
    QByteArray toUnicodeMap() const;
    QByteArray widths() const;

    QRawFont m_raw;
    QFont m_face;
    QByteArray m_resourceName;
    int m_objectNumber;
    std::array<qint32, 256> m_latin1{};
    QHash<char32_t, quint16> m_others;
    std::map<quint16, char32_t> m_used; // glyph → character, for ToUnicode and widths
};

} // namespace r209::engine::pdf
