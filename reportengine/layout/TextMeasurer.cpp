#include "reportengine/layout/TextMeasurer.h"

#include <QFont>

namespace r209::engine {

namespace {

// Fonts are measured at 100 pixels per point: large enough that glyph
// advances are effectively unhinted.
constexpr double PixelsPerPoint = 100.0;
constexpr double MillimetresPerPoint = 25.4 / 72.0;

QFont measuringFont(const TextStyle &style)
{
    QFont font(style.family);
    font.setPixelSize(qRound(style.pointSize * PixelsPerPoint));
    font.setKerning(false);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

void TextMeasurer::setStyle(int index, const TextStyle &style)
{
    if (index >= int(m_metrics.size()))
        m_metrics.resize(index + 1);
    const QFont font = measuringFont(style);
    m_metrics[index].metrics = std::make_unique<QFontMetricsF>(font);
    m_metrics[index].mmPerPixel = MillimetresPerPoint * style.pointSize / font.pixelSize();
    m_metrics[index].latin1.fill(-1.0f);
    m_metrics[index].others.clear();
}

float TextMeasurer::advance(Metrics &m, QStringView text, qsizetype at, qsizetype *units) const
{
    const char16_t c = text[at].unicode();
    *units = 1;
    if (c < 256) {
        float &cached = m.latin1[c];
        if (cached < 0)
            cached = float(m.metrics->horizontalAdvance(QChar(c)) * m.mmPerPixel);
        return cached;
    }
    char32_t key = c;
    QStringView unit = text.sliced(at, 1);
    if (QChar::isHighSurrogate(c) && at + 1 < text.size() && QChar::isLowSurrogate(text[at + 1].unicode())) {
        // Outside the basic plane: the pair is one character.
        key = QChar::surrogateToUcs4(c, text[at + 1].unicode());
        unit = text.sliced(at, 2);
        *units = 2;
    }
    auto found = m.others.constFind(key);
    if (found == m.others.constEnd())
        found = m.others.insert(key, float(m.metrics->horizontalAdvance(unit.toString()) * m.mmPerPixel));
    return *found;
}

double TextMeasurer::width(int style, const QString &text) const
{
    Metrics &m = m_metrics[style];
    double total = 0;
    qsizetype units = 1;
    for (qsizetype i = 0; i < text.size(); i += units)
        total += advance(m, text, i, &units);
    return total;
}

double TextMeasurer::ascent(int style) const
{
    const Metrics &m = m_metrics[style];
    return m.metrics->ascent() * m.mmPerPixel;
}

double TextMeasurer::lineSpacing(int style) const
{
    const Metrics &m = m_metrics[style];
    return m.metrics->lineSpacing() * m.mmPerPixel;
}

double TextMeasurer::lineHeight(int style) const
{
    const Metrics &m = m_metrics[style];
    return (m.metrics->ascent() + m.metrics->descent()) * m.mmPerPixel;
}

QString TextMeasurer::cut(int style, const QString &text, double width) const
{
    Metrics &m = m_metrics[style];
    double total = 0;
    qsizetype units = 1;
    for (qsizetype i = 0; i < text.size(); i += units) {
        total += advance(m, text, i, &units);
        if (total > width)
            return text.first(i);
    }
    return text;
}

QStringList TextMeasurer::wrap(int style, const QString &text, double width, qsizetype maxLines, bool *more) const
{
    Metrics &m = m_metrics[style];
    QStringList lines;
    qsizetype stopped = -1; // where the text was left when `maxLines` ran out
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
            continue;
        if (lines.size() >= maxLines) {
            stopped = start;
            break;
        }
        const qsizetype left = wrapParagraph(m, QStringView(text).sliced(start, i - start), width, lines, maxLines);
        if (left >= 0) {
            stopped = start + left;
            break;
        }
        if (i + 1 < size && text[i] == QLatin1Char('\r') && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (more) {
        // Only blanks and empty lines left out are nothing to mark.
        *more = false;
        for (qsizetype i = stopped; i >= 0 && i < size && !*more; ++i)
            *more = !text[i].isSpace();
    }
    return lines;
}

qsizetype TextMeasurer::wrapParagraph(Metrics &m, QStringView paragraph, double width, QStringList &lines,
                                      qsizetype maxLines) const
{
    // One pass, each character measured once more at most (where a line
    // breaks). The line being filled runs from `lineStart`; `blank` is its
    // last blank after its first character and `afterBlank` the width of
    // what follows that blank, which moves to the next line when the line
    // breaks there.
    qsizetype lineStart = 0;
    qsizetype blank = -1;
    double lineWidth = 0;
    double afterBlank = 0;
    const qsizetype size = paragraph.size();
    qsizetype i = 0;
    while (i < size) {
        qsizetype units = 1;
        const float step = advance(m, paragraph, i, &units);
        if (lineWidth + step > width && i > lineStart) {
            qsizetype next = i;
            if (blank > lineStart) {
                lines.append(paragraph.sliced(lineStart, blank - lineStart).toString());
                next = blank + 1;
                lineWidth = afterBlank;
            } else {
                // One word wider than the box: break inside it.
                lines.append(paragraph.sliced(lineStart, i - lineStart).toString());
                lineWidth = 0;
            }
            // Blanks where a line breaks start no line.
            if (next == i) {
                while (i < size && paragraph[i] == QLatin1Char(' '))
                    ++i;
                next = i;
            }
            lineStart = next;
            blank = -1;
            afterBlank = 0;
            if (lineStart >= size)
                return -1;
            if (lines.size() >= maxLines)
                return lineStart;
            continue; // the character at i against the new line
        }
        if (paragraph[i] == QLatin1Char(' ') && i > lineStart) {
            blank = i;
            afterBlank = 0;
        } else {
            afterBlank += step;
        }
        lineWidth += step;
        i += units;
    }
    if (lines.size() >= maxLines)
        return lineStart;
    lines.append(paragraph.sliced(lineStart).toString());
    return -1;
}

} // namespace r209::engine
