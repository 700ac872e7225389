#pragma once

#include "reportengine/layout/BandContent.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <limits>

namespace r209::engine {

class Band;
class Element;
class ImageElement;
class LineElement;
class ResourceTable;
class RichDataTextElement;
class RowSource;
class ShapeElement;
class SumTotals;
class TextElement;

// Where a band is rendered: the row its data fields read (-1 for none),
// the page it goes on, and the run's sums and print time.
struct BandContext
{
    qsizetype row = -1;
    int pageNumber = 0;
    const SumTotals *sums = nullptr;
};

// The field and row a data element's text comes from (-1: none).
struct FieldSource
{
    int field = -1;
    qsizetype row = -1;
};

// Turns a band and its visible elements into positioned texts and shapes:
// values formatted, texts aligned and cut, running text wrapped, the band's
// height grown for stretching text.
class BandRenderer
{
public:
    BandRenderer(const RowSource &rows, ResourceTable &resources, const QLocale &locale, double leftMargin,
                 const QString &printDateTimeText);

    BandContent render(const Band &band, const BandContext &context);
    // The tallest a band may grow (a page's body): running text that would
    // stretch it further is cut, its last line ending in CutMark.
    void setMaximumHeight(double height) { m_maximumHeight = height; }
    static inline const QString CutMark = QStringLiteral(" [\u2026]");
    // The band's height at `row` without rendering it, when nothing in it stretches.
    double height(const Band &band, qsizetype row);

private:
    // What happens to a line of text wider than its box.
    enum class Overflow { Cut, PrintWhole };

    void renderElement(const Element &element, const BandContext &context, double bandHeight, BandContent &content);
    void addLine(const TextElement &element, const QString &text, BandContent &content, Overflow overflow,
                 FieldSource source = {});
    // `room`: the height the text may take.
    double addRunningText(const RichDataTextElement &element, const QString &text, double room, BandContent &content,
                          FieldSource source);
    void addImage(const ImageElement &element, BandContent &content);
    void addRule(const LineElement &element, BandContent &content);
    void addShape(const ShapeElement &element, BandContent &content);
    QVariant fieldValue(const QString &field, qsizetype row);
    int fieldIndex(const QString &field);
    static void markSource(PageText &text, FieldSource source);
    static bool hasStretchingText(const Band &band);

    const RowSource &m_rows;
    ResourceTable &m_resources;
    QLocale m_locale;
    double m_left;
    QString m_printDateTime;
    QHash<QString, int> m_fieldIndex;
    double m_maximumHeight = std::numeric_limits<double>::infinity();
};

} // namespace r209::engine
