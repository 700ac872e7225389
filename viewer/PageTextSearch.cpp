/*
 * Searches the text runs of laid-out pages and turns each match into a rectangle on the paper.
 * setPattern() folds the pattern once; find() folds each run that is not plain ASCII the same way,
 * searches the folded form and maps hits back to the run's own characters. box() then measures
 * those characters with a text measurer that is kept between calls while the page resources stay
 * the same.
 */
#include "viewer/PageTextSearch.h"

#include "reportengine/layout/LaidOutPage.h"
#include "reportengine/layout/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace r209 {

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

// Both are defined here because the header only declares TextMeasurer, and unique_ptr needs the
// complete type to delete it.
PageTextSearch::PageTextSearch() = default;
PageTextSearch::~PageTextSearch() = default;

QString PageTextSearch::fold(const QString &text, bool keepAccents, QList<int> *origins)
{
    QString folded;
    folded.reserve(text.size());
    if (origins)
        origins->clear();
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        QString piece;
        if (c.unicode() < 0x80) {
            piece = QChar(c.toLower());
        } else {
            piece = QString(c).toCaseFolded();
            if (!keepAccents) {
                // The base letters of "ç", "ã", "É" …: decomposed, marks dropped.
                const QString decomposed = piece.normalized(QString::NormalizationForm_KD);
                piece.clear();
                for (const QChar part : decomposed) {
                    if (part.category() != QChar::Mark_NonSpacing && part.category() != QChar::Mark_SpacingCombining
                        && part.category() != QChar::Mark_Enclosing)
                        piece += part;
                }
            }
        }
        // A piece may be empty (a lone combining mark) or longer than one character (the "fi"
        // ligature gives "f" and "i"), so `origins` grows with the piece, not with `text`.
        folded += piece;
        if (origins) {
            for (int k = 0; k < piece.size(); ++k)
                origins->append(i);
        }
    }
    return folded;
}

void PageTextSearch::setPattern(const QString &pattern, bool accentSensitive)
{
    m_pattern = pattern;
    m_accentSensitive = accentSensitive;
    // With accents dropped, a pattern made only of combining marks folds to nothing; isEmpty()
    // then holds and find() returns no matches.
    m_folded = fold(pattern, accentSensitive);
}

QList<TextMatch> PageTextSearch::find(const QList<engine::PageText> &texts, int pageIndex) const
{
    QList<TextMatch> matches;
    if (m_folded.isEmpty())
        return matches;
    const bool asciiPattern = isAscii(m_folded);
    QList<int> origins;
    for (int t = 0; t < texts.size(); ++t) {
        const QString &text = texts[t].text;
        if (isAscii(text)) {
            // Most report text: no folding needed, positions map one to one.
            if (!asciiPattern)
                continue;
            // The search resumes after the match, so matches never overlap: "aa" in "aaaa" is
            // found at 0 and 2.
            for (qsizetype at = text.indexOf(m_folded, 0, Qt::CaseInsensitive); at >= 0;
                 at = text.indexOf(m_folded, at + m_folded.size(), Qt::CaseInsensitive))
                matches.append({pageIndex, t, int(at), int(m_folded.size())});
            continue;
        }
        const QString folded = fold(text, m_accentSensitive, &origins);
        for (qsizetype at = folded.indexOf(m_folded); at >= 0; at = folded.indexOf(m_folded, at + m_folded.size())) {
            // For "cão" spelled with a separate tilde (four characters), the folded "cao" has
            // origins 0, 1, 3; a match gives first 0, last 3 and length 4, mark included.
            const int first = origins[at];
            const int last = origins[at + m_folded.size() - 1];
            matches.append({pageIndex, t, first, last - first + 1});
        }
    }
    std::stable_sort(matches.begin(), matches.end(), [&texts](const TextMatch &a, const TextMatch &b) {
        const engine::PageText &x = texts[a.text];
        const engine::PageText &y = texts[b.text];
        if (std::abs(x.baseline - y.baseline) > 0.5f)
            return x.baseline < y.baseline;
        if (a.text != b.text)
            return x.x < y.x;
        return a.start < b.start;
    });
    return matches;
}

QRectF PageTextSearch::box(const engine::LaidOutPage &page, const TextMatch &match)
{
    // `match.page` is not looked at: the caller must pass the page the match was found on.
    if (!page.resources || match.text >= page.texts.size())
        return {};
    const engine::PageResources &resources = *page.resources;
    // Styles are added as a run meets them: measure again when there are more.
    if (m_measured != &resources || !m_measurer || m_measuredStyles != resources.styles.size()) {
        m_measurer = std::make_unique<engine::TextMeasurer>();
        for (int style = 0; style < resources.styles.size(); ++style)
            m_measurer->setStyle(style, resources.styles[style]);
        m_measured = &resources;
        m_measuredStyles = resources.styles.size();
    }
    const engine::PageText &text = page.texts[match.text];
    if (text.style >= resources.styles.size())
        return {};
    // The text before the match is measured to find its left edge; the height is the whole line's,
    // whatever the characters matched.
    const double left = text.x + m_measurer->width(text.style, text.text.left(match.start));
    const double width = m_measurer->width(text.style, text.text.mid(match.start, match.length));
    const double ascent = m_measurer->ascent(text.style);
    return QRectF(left, text.baseline - ascent, width, m_measurer->lineHeight(text.style));
}

} // namespace r209
