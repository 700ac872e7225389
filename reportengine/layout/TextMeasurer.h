#pragma once

#include "reportengine/definition/TextStyle.h"

#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace r209::engine {

// Text metrics in millimetres for the styles of one run. Fonts are measured
// at a large pixel size and scaled down, so results do not depend on the
// screen's resolution or on hinting. A text's width is the sum of its
// characters' advances (no kerning, as painting draws it): advances are
// looked up once per character and style, which keeps measuring tens of
// thousands of cells cheap. Cutting and wrapping add each character's
// advance once, so their time grows with the text's length, never faster.
class TextMeasurer
{
public:
    // Style `index` must be registered before it is measured.
    void setStyle(int index, const TextStyle &style);

    double width(int style, const QString &text) const;
    double ascent(int style) const;
    // Distance from one baseline to the next.
    double lineSpacing(int style) const;
    // Height of one line of text: ascent plus descent.
    double lineHeight(int style) const;

    // The longest start of `text` that fits `width`.
    QString cut(int style, const QString &text, double width) const;
    // Lines of running text: CR, LF and CR LF end a line; long lines break
    // after a blank, or inside a word that is wider than `width` alone.
    // At most `maxLines` lines are made (the rest of the text is not even
    // measured); `more` tells whether any text was left out.
    QStringList wrap(int style, const QString &text, double width,
                     qsizetype maxLines = std::numeric_limits<qsizetype>::max(), bool *more = nullptr) const;

private:
    struct Metrics
    {
        std::unique_ptr<QFontMetricsF> metrics;
        double mmPerPixel = 0;
        std::array<float, 256> latin1{};         // millimetres; < 0 until measured
        QHash<char32_t, float> others;
    };
    // The advance of the character at `at` and how many UTF-16 units it
    // takes (2 for a pair of surrogates, measured as one character).
    float advance(Metrics &m, QStringView text, qsizetype at, qsizetype *units) const;
    // Appends the lines of one paragraph: -1 when all of it went in, else
    // where it stopped because `maxLines` were reached.
    qsizetype wrapParagraph(Metrics &m, QStringView paragraph, double width, QStringList &lines, qsizetype maxLines) const;

    mutable std::vector<Metrics> m_metrics;
};

} // namespace r209::engine
