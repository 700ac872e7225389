/*
 * Makes text from outside readable inside a message. of() joins surrogate pairs into code points
 * and escapes those that actsOnTerminal() picks out. ofBytes() uses sequenceAt() to separate
 * well-formed UTF-8 from stray bytes and passes the decoded runs through of(). isUtf8() relies on
 * the same sequenceAt(), so it is true exactly when ofBytes() finds no stray byte.
 */
#include "base/EscapedText.h"

namespace r209 {

namespace {

// Characters that change what a terminal shows rather than showing:
// C0 and C1 controls, DEL, and the directional and invisible formatting
// marks a name could hide behind.
bool actsOnTerminal(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0.
qsizetype sequenceAt(const QByteArray &bytes, qsizetype at)
{
    // Past the end a byte reads as 0, which is no continuation byte, so a sequence cut short is
    // refused without reading outside the array.
    const auto byte = [&](qsizetype i) { return i < bytes.size() ? uchar(bytes[i]) : 0; };
    const auto continuation = [&](qsizetype i) { return (byte(i) & 0xC0) == 0x80; };
    const uchar lead = byte(at);
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only begin overlong forms of ASCII, so two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(at + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // No overlong forms (E0 80..9F) and no surrogates (ED A0..BF).
        const uchar second = byte(at + 1);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F))
            return 0;
        return continuation(at + 1) && continuation(at + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const uchar second = byte(at + 1);
        // F0 80..8F would be overlong, and F4 90 or more would pass U+10FFFF.
        if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
            return 0;
        return continuation(at + 1) && continuation(at + 2) && continuation(at + 3) ? 4 : 0;
    }
    return 0;
}

QString hex(char32_t value, int digits)
{
    return QString::number(uint(value), 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

} // namespace

QString EscapedText::of(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate without its partner is handled as a single unit and copied unchanged.
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
        if (!actsOnTerminal(c))
            shown += pair ? text.sliced(i, 2) : text.sliced(i, 1);
        else if (c < 0x100)
            shown += QStringLiteral("\\x") + hex(c, 2);
        else
            shown += QStringLiteral("\\u{") + hex(c, 4) + QLatin1Char('}');
        if (pair)
            ++i;
    }
    return shown;
}

QString EscapedText::ofBytes(const QByteArray &bytes)
{
    QString shown;
    qsizetype runStart = 0; // of well-formed UTF-8 not yet added
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = sequenceAt(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        shown += of(QString::fromUtf8(bytes.constData() + runStart, at - runStart));
        shown += QStringLiteral("\\x") + hex(uchar(bytes[at]), 2);
        // Only one byte is skipped, and the search resumes right after it: 41 FF 42 gives
        // "A\xFFB", and a final E2 82 gives "\xE2\x82".
        runStart = ++at;
    }
    // Adds the run still open when the bytes end; it is empty after a final stray byte.
    shown += of(QString::fromUtf8(bytes.constData() + runStart, at - runStart));
    return shown;
}

bool EscapedText::isUtf8(const QByteArray &bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = sequenceAt(bytes, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

} // namespace r209
