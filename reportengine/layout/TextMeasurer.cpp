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

float TextMeasurer::advance(Metrics &m, char16_t c) const
{
    if (c < 256) {
        float &cached = m.latin1[c];
        if (cached < 0)
            cached = float(m.metrics->horizontalAdvance(QChar(c)) * m.mmPerPixel);
        return cached;
    }
    auto found = m.others.constFind(c);
    if (found == m.others.constEnd())
        found = m.others.insert(c, float(m.metrics->horizontalAdvance(QChar(c)) * m.mmPerPixel));
    return *found;
}

double TextMeasurer::width(int style, const QString &text) const
{
    Metrics &m = m_metrics[style];
    double total = 0;
    for (const QChar c : text) {
        if (c.isSurrogate()) // outside the basic plane: let the font engine measure it whole
            return m.metrics->horizontalAdvance(text) * m.mmPerPixel;
        total += advance(m, c.unicode());
    }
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
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (this->width(style, text.first(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return text.first(low);
}

QStringList TextMeasurer::wrap(int style, const QString &text, double width) const
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
            continue;
        wrapParagraph(style, QStringView(text).sliced(start, i - start), width, lines);
        if (i + 1 < size && text[i] == QLatin1Char('\r') && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    return lines;
}

void TextMeasurer::wrapParagraph(int style, QStringView paragraph, double width, QStringList &lines) const
{
    QString rest = paragraph.toString();
    while (this->width(style, rest) > width) {
        const QString fitting = cut(style, rest, width);
        qsizetype breakAt = fitting.lastIndexOf(QLatin1Char(' '));
        qsizetype resume = breakAt + 1;
        if (breakAt <= 0) {
            // One word wider than the box: break inside it.
            breakAt = qMax<qsizetype>(fitting.size(), 1);
            resume = breakAt;
        }
        lines.append(rest.first(breakAt));
        rest = rest.sliced(resume);
        while (rest.startsWith(QLatin1Char(' ')))
            rest.remove(0, 1);
        if (rest.isEmpty())
            return;
    }
    lines.append(rest);
}

} // namespace r209::engine
