/*
 * Cuts a TrueType font down to the outlines of the wanted glyphs and packs the result as a
 * complete font file. build() first extends the glyph set by the parts of composite glyphs, then
 * writes new glyf and loca tables in which glyphs keep their numbers. The head table is adjusted
 * to match, the other tables are copied, and a new table directory goes in front. The helpers read
 * and write big-endian values.
 */
#include "reportengine/pdf/TrueTypeSubset.h"

#include <QList>
#include <algorithm>
#include <map>

namespace r209::engine::pdf {

namespace {

// A read past the end gives 0 instead of failing. In componentsOf() a cut-off glyph therefore
// yields flags of 0, which ends the loop.
quint16 read16(const QByteArray &data, qsizetype at)
{
    if (at + 2 > data.size())
        return 0;
    return quint16((quint8(data[at]) << 8) | quint8(data[at + 1]));
}

quint32 read32(const QByteArray &data, qsizetype at)
{
    return (quint32(read16(data, at)) << 16) | read16(data, at + 2);
}

void put16(QByteArray &data, quint16 value)
{
    data.append(char(value >> 8));
    data.append(char(value & 0xFF));
}

void put32(QByteArray &data, quint32 value)
{
    put16(data, quint16(value >> 16));
    put16(data, quint16(value & 0xFFFF));
}

// The sum wraps at 32 bits. Padding comes first because read16() gives 0 for a lone last byte,
// which would then be missing from the sum.
quint32 checksum(const QByteArray &table)
{
    quint32 sum = 0;
    QByteArray padded = table;
    while (padded.size() % 4)
        padded.append('\0');
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += read32(padded, i);
    return sum;
}

// The components a composite glyph is made of.
QList<quint16> componentsOf(const QByteArray &glyph)
{
    QList<quint16> parts;
    // The first value of the 10-byte glyph header is the contour count; only a negative one marks
    // a composite.
    if (glyph.size() < 10 || qint16(read16(glyph, 0)) >= 0)
        return parts;
    qsizetype at = 10;
    for (;;) {
        const quint16 flags = read16(glyph, at);
        parts.append(read16(glyph, at + 2));
        at += 4;
        at += (flags & 0x0001) ? 4 : 2;     // arguments as words or bytes
        if (flags & 0x0008)
            at += 2;                        // one scale
        else if (flags & 0x0040)
            at += 4;                        // x and y scales
        else if (flags & 0x0080)
            at += 8;                        // two by two matrix
        if (!(flags & 0x0020) || at >= glyph.size())
            break;
    }
    return parts;
}

} // namespace

QByteArray TrueTypeSubset::build(const QRawFont &font, QSet<quint16> glyphs)
{
    const QByteArray head = font.fontTable("head");
    const QByteArray maxp = font.fontTable("maxp");
    const QByteArray loca = font.fontTable("loca");
    const QByteArray glyf = font.fontTable("glyf");
    if (head.size() < 54 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty())
        return {};
    const bool longOffsets = read16(head, 50) == 1;
    const int glyphCount = read16(maxp, 4);
    // Short offsets are stored halved: an entry of 15 means byte 30.
    const auto offsetOf = [&](int glyph) -> qsizetype {
        return longOffsets ? qsizetype(read32(loca, glyph * 4)) : qsizetype(read16(loca, glyph * 2)) * 2;
    };
    const auto glyphData = [&](int glyph) {
        if (glyph + 1 > glyphCount)
            return QByteArray();
        const qsizetype start = offsetOf(glyph);
        const qsizetype end = offsetOf(glyph + 1);
        return end > start && end <= glyf.size() ? glyf.mid(start, end - start) : QByteArray();
    };

    glyphs.insert(0);
    QList<quint16> pending(glyphs.cbegin(), glyphs.cend());
    // Parts may be composites themselves, so they are queued too. Each enters the set before the
    // queue, so no glyph is expanded twice and circular references end.
    while (!pending.isEmpty()) {
        const quint16 glyph = pending.takeLast();
        for (quint16 part : componentsOf(glyphData(glyph))) {
            if (!glyphs.contains(part)) {
                glyphs.insert(part);
                pending.append(part);
            }
        }
    }

    QByteArray newGlyf;
    QByteArray newLoca;
    // Dropped glyphs get an offset but no data, so two equal offsets mean no outline. With glyphs
    // 0 (30 bytes) and 3 (10 bytes) kept out of 5, loca becomes 0, 32, 32, 32, 44, 44.
    for (int glyph = 0; glyph < glyphCount; ++glyph) {
        put32(newLoca, quint32(newGlyf.size()));
        if (glyphs.contains(quint16(glyph))) {
            newGlyf += glyphData(glyph);
            while (newGlyf.size() % 4)
                newGlyf.append('\0');
        }
    }
    put32(newLoca, quint32(newGlyf.size()));

    QByteArray newHead = head;
    newHead[8] = newHead[9] = newHead[10] = newHead[11] = 0; // checksum adjustment
    newHead[50] = 0;
    newHead[51] = 1;                                         // long loca offsets

    // The map keeps the tags in byte order, the order the table directory needs.
    std::map<QByteArray, QByteArray> tables{{"head", newHead}, {"maxp", maxp}, {"loca", newLoca}, {"glyf", newGlyf}};
    for (const char *tag : {"hhea", "hmtx", "cvt ", "fpgm", "prep", "OS/2", "post", "name"}) {
        const QByteArray table = font.fontTable(tag);
        if (!table.isEmpty())
            tables.emplace(QByteArray(tag), table);
    }

    const auto count = quint16(tables.size());
    quint16 power = 1;
    quint16 log2 = 0;
    // Finds the largest power of two within the count, for the directory's search fields. Twelve
    // tables give power 8 and log2 3, so the fields are 128, 3 and 64.
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file;
    put32(file, 0x00010000);
    put16(file, count);
    put16(file, quint16(power * 16));
    put16(file, log2);
    put16(file, quint16(count * 16 - power * 16));
    quint32 offset = 12 + 16 * count;
    QByteArray body;
    for (const auto &[tag, table] : tables) {
        file.append(tag.leftJustified(4, ' ', true));
        put32(file, checksum(table));
        put32(file, offset + quint32(body.size()));
        put32(file, quint32(table.size()));
        body += table;
        while (body.size() % 4)
            body.append('\0');
    }
    return file + body;
}

} // namespace r209::engine::pdf
