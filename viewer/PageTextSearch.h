#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

namespace r209::engine {
struct LaidOutPage;
struct PageText;
struct PageResources;
class TextMeasurer;
} // namespace r209::engine

namespace r209 {

// One place a searched text was found: page (0-based), the page's text
// run, and the characters of the run that matched.
struct TextMatch
{
    int page = 0;
    int text = 0;
    int start = 0;
    int length = 0;
};

// Finds a text in laid-out pages by their display lists, without drawing
// anything: case never matters; accents matter only when asked. A match
// lies inside one text run (one line of one element).
class PageTextSearch
{
public:
    PageTextSearch();
    ~PageTextSearch();

    void setPattern(const QString &pattern, bool accentSensitive);
    const QString &pattern() const { return m_pattern; }
    bool accentSensitive() const { return m_accentSensitive; }
    bool isEmpty() const { return m_folded.isEmpty(); }

    // The matches of one page (its text runs), top to bottom, left to right.
    QList<TextMatch> find(const QList<engine::PageText> &texts, int pageIndex) const;

    // Where a match lies on its page, in millimetres.
    QRectF box(const engine::LaidOutPage &page, const TextMatch &match);

    // `text` lower-cased for comparison, accents dropped unless kept;
    // `origins` gets, for each character of the result, the index of the
    // character of `text` it came from.
    static QString fold(const QString &text, bool keepAccents, QList<int> *origins = nullptr);

private:
    QString m_pattern;
    QString m_folded;
    bool m_accentSensitive = false;
    const engine::PageResources *m_measured = nullptr;
    qsizetype m_measuredStyles = 0;
    std::unique_ptr<engine::TextMeasurer> m_measurer;
};

} // namespace r209
