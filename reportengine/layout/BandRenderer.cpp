/*
 * Turns one band at a time into texts and shapes, with x measured from the paper's left edge and y
 * from the band's top. render() walks the visible elements and hands each, by its kind, to a
 * helper that appends to the same BandContent. Styles and pictures are registered in the shared
 * ResourceTable, so a run or shape carries just an index. height() answers from the band's
 * definition where it can and falls back on a full render when text has to be wrapped to know the
 * result. The maximum height is infinite until it is set, so stretching text rendered before that
 * is not cut.
 */
#include "reportengine/layout/BandRenderer.h"

#include "reportengine/definition/Band.h"
#include "reportengine/definition/DataTextElement.h"
#include "base/DisplayFormat.h"
#include "reportengine/definition/ImageElement.h"
#include "reportengine/definition/LabelElement.h"
#include "reportengine/definition/LineElement.h"
#include "reportengine/definition/RichDataTextElement.h"
#include "reportengine/definition/RowSource.h"
#include "reportengine/definition/ShapeElement.h"
#include "reportengine/definition/SumElement.h"
#include "reportengine/definition/SystemVariableElement.h"
#include "reportengine/layout/ResourceTable.h"
#include "reportengine/layout/SumTotals.h"

#include <cmath>

namespace r209::engine {

namespace {

// Text wider than its box by less than this still prints whole: the
// difference is below what any device shows.
constexpr double WidthTolerance = 0.05;
// A point is 1/72 inch, so a 2-point line is about 0.71 mm thick.
constexpr double MillimetresPerPoint = 25.4 / 72.0;
// Unstretched pictures are sized at 96 pixels per inch: 192 pixels take 50.8 mm.
constexpr double ScreenPixelMm = 25.4 / 96.0;

} // namespace

// The rows and the resource table are held by reference and must outlive the renderer. The print
// time arrives as finished text, so each page shows the same one.
BandRenderer::BandRenderer(const RowSource &rows, ResourceTable &resources, const QLocale &locale, double leftMargin,
                           const QString &printDateTimeText)
    : m_rows(rows), m_resources(resources), m_locale(locale), m_left(leftMargin), m_printDateTime(printDateTimeText)
{
}

BandContent BandRenderer::render(const Band &band, const BandContext &context)
{
    BandContent content;
    content.height = band.height();
    // A hidden band yields height 0 and no content, so placing it moves nothing on the page.
    if (!band.isVisible()) {
        content.height = 0;
        return content;
    }
    content.texts.reserve(int(band.elements().size()));
    for (const auto &element : band.elements()) {
        if (element->isVisible())
            renderElement(*element, context, band.height(), content);
    }
    return content;
}

// When the band grows and holds stretching text, it is rendered in full and the content thrown
// away, because only wrapping tells how many lines there are. Page number and sums keep their
// defaults: they change what single lines say, not how tall the band is.
double BandRenderer::height(const Band &band, qsizetype row)
{
    if (!band.isVisible())
        return 0;
    if (!band.grows() || !hasStretchingText(band))
        return band.height();
    return render(band, BandContext{row, 0, nullptr}).height;
}

bool BandRenderer::hasStretchingText(const Band &band)
{
    for (const auto &element : band.elements()) {
        // The kind is tested first because the cast is valid for that kind alone. Hidden elements
        // do not count, as render() skips them too.
        if (element->kind() == Element::Kind::RichDataText && element->isVisible()
            && static_cast<const RichDataTextElement &>(*element).stretches())
            return true;
    }
    return false;
}

void BandRenderer::renderElement(const Element &element, const BandContext &context, double bandHeight, BandContent &content)
{
    switch (element.kind()) {
    case Element::Kind::Label: {
        const auto &label = static_cast<const LabelElement &>(element);
        // A caption wider than its box is not cut; it runs past the edge.
        addLine(label, label.caption(), content, Overflow::PrintWhole);
        break;
    }
    case Element::Kind::DataText: {
        const auto &data = static_cast<const DataTextElement &>(element);
        const QVariant value = fieldValue(data.field(), context.row);
        // Cutting a number or a date would print a different value.
        const Overflow overflow = value.typeId() == QMetaType::QString ? Overflow::Cut : Overflow::PrintWhole;
        addLine(data, DisplayFormat::format(value, data.displayFormat(), m_locale), content, overflow,
                FieldSource{fieldIndex(data.field()), context.row});
        break;
    }
    case Element::Kind::RichDataText: {
        const auto &rich = static_cast<const RichDataTextElement &>(element);
        // With a maximum of 250 mm, a band 20 mm high and a box from 5 to 15 mm, stretching text
        // gets 250 - 5 - 5 = 240 mm: what lies above and below the box is kept free.
        const QRectF &box = element.box();
        // Stretching text may take the band up to the tallest band there
        // is room for; other running text stays in its box.
        const double room = rich.stretches() ? m_maximumHeight - box.top() - (bandHeight - box.bottom()) : box.height();
        const double needed = addRunningText(rich, fieldValue(rich.field(), context.row).toString(), room, content,
                                             FieldSource{fieldIndex(rich.field()), context.row});
        if (rich.stretches()) {
            // The gap under the box is kept below the grown text: a box from 5 to 15 mm in a 20 mm
            // band whose text needs 30 mm gives 5 + 30 + 5 = 40 mm. With several stretching
            // elements the tallest decides, and short or empty text does not shrink the band.
            // Other elements stay where their boxes put them.
            const double stretchedBand = box.top() + needed + (bandHeight - box.bottom());
            content.height = qMax(content.height, stretchedBand);
        }
        break;
    }
    case Element::Kind::Sum: {
        const auto &sum = static_cast<const SumElement &>(element);
        // Totals are looked up by the element's address, so this must be the same object the sums
        // were set up with. Without sums in the context the total is 0.
        const double total = context.sums ? context.sums->value(&sum) : 0.0;
        addLine(sum, DisplayFormat::formatNumber(total, sum.displayFormat(), m_locale), content, Overflow::PrintWhole);
        break;
    }
    case Element::Kind::SystemVariable: {
        const auto &variable = static_cast<const SystemVariableElement &>(element);
        if (variable.variable() == SystemVariableElement::Variable::PageNumber)
            addLine(variable, QString::number(context.pageNumber), content, Overflow::PrintWhole);
        else
            addLine(variable, m_printDateTime, content, Overflow::PrintWhole);
        break;
    }
    case Element::Kind::Image:
        addImage(static_cast<const ImageElement &>(element), content);
        break;
    case Element::Kind::Line:
        addRule(static_cast<const LineElement &>(element), content);
        break;
    case Element::Kind::Shape:
        addShape(static_cast<const ShapeElement &>(element), content);
        break;
    }
}

void BandRenderer::addLine(const TextElement &element, const QString &text, BandContent &content, Overflow overflow,
                           FieldSource source)
{
    // Empty text leaves no run behind, so a page's list holds nothing that would draw nothing.
    if (text.isEmpty())
        return;
    const quint16 style = m_resources.styleIndex(element.style());
    const TextMeasurer &measurer = m_resources.measurer();
    const QRectF &box = element.box();
    QString shown = text;
    double width = measurer.width(style, text);
    // The width is measured again after cutting, since the alignment below must use the text that
    // is really printed.
    if (overflow == Overflow::Cut && width > box.width() + WidthTolerance) {
        shown = measurer.cut(style, text, box.width() + WidthTolerance);
        width = measurer.width(style, shown);
    }
    // In a box from 30 to 50 mm, a text 12 mm wide starts at 38 mm when right-aligned and at 34 mm
    // when centred. Text printed whole that is wider than its box sticks out to the left when
    // right-aligned and on both sides when centred.
    double x = box.left();
    const Qt::Alignment alignment = element.style().alignment;
    if (alignment & Qt::AlignRight)
        x = box.right() - width;
    else if (alignment & Qt::AlignHCenter)
        x = box.left() + (box.width() - width) / 2;
    PageText &line = content.texts.emplace_back();
    line.x = float(m_left + x);
    line.baseline = float(box.top() + measurer.ascent(style));
    line.style = style;
    line.text = shown;
    markSource(line, source);
}

// Wraps the text, adds one run for each line that is not empty and returns the height used, from
// which the caller works out the band's height. Empty text returns 0.
double BandRenderer::addRunningText(const RichDataTextElement &element, const QString &text, double room,
                                    BandContent &content, FieldSource source)
{
    if (text.isEmpty())
        return 0;
    const quint16 style = m_resources.styleIndex(element.style());
    const TextMeasurer &measurer = m_resources.measurer();
    const QRectF &box = element.box();
    const double width = box.width() + WidthTolerance;
    const double spacing = measurer.lineSpacing(style);
    const double lineHeight = measurer.lineHeight(style);
    const double ascent = measurer.ascent(style);
    // Only whole lines inside the room, but always the first one. Lines
    // past it are never made: a text of any length costs at most a page.
    const double extraLines = std::floor((room + WidthTolerance - lineHeight) / spacing);
    const qsizetype fitting = extraLines >= 1 && extraLines < 1e9 ? qsizetype(extraLines) + 1
                            : extraLines >= 1e9                   ? std::numeric_limits<qsizetype>::max()
                                                                  : 1;
    bool more = false;
    QStringList lines = measurer.wrap(style, text, width, fitting, &more);
    // Text that does not stretch ends without a mark when its box is full.
    if (more && element.stretches()) {
        // Cut for want of room: say so on the last line.
        QString &last = lines.last();
        // The mark has to fit on the line as well: at a width of 60 mm and a mark of 5 mm, a last
        // line wider than 55 mm is shortened first. qMax keeps the width from going negative in a
        // box narrower than the mark.
        const double markWidth = measurer.width(style, CutMark);
        if (measurer.width(style, last) + markWidth > width)
            last = measurer.cut(style, last, qMax(0.0, width - markWidth));
        last += CutMark;
    }
    const Qt::Alignment alignment = element.style().alignment;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        double x = box.left();
        if (alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
            const double lineWidth = measurer.width(style, line);
            x = (alignment & Qt::AlignRight) ? box.right() - lineWidth : box.left() + (box.width() - lineWidth) / 2;
        }
        // A blank line gets no run but keeps its place, because the baseline is worked out from
        // the line's index.
        if (line.isEmpty())
            continue;
        PageText &run = content.texts.emplace_back();
        run.x = float(m_left + x);
        run.baseline = float(box.top() + i * spacing + ascent);
        run.style = style;
        run.text = line;
        markSource(run, source);
    }
    return (lines.size() - 1) * spacing + lineHeight;
}

void BandRenderer::addImage(const ImageElement &element, BandContent &content)
{
    const QImage &picture = element.picture();
    if (picture.isNull())
        return;
    QRectF target = element.box();
    // A stretched picture fills the box. Otherwise it has its size at screen resolution, limited
    // to the box, and sits in the top left corner or the middle.
    if (!element.stretch()) {
        QSizeF size(picture.width() * ScreenPixelMm, picture.height() * ScreenPixelMm);
        size = size.boundedTo(target.size());
        const QPointF corner = element.center()
            ? target.center() - QPointF(size.width() / 2, size.height() / 2)
            : target.topLeft();
        target = QRectF(corner, size);
    }
    PageShape shape;
    shape.kind = PageShape::Kind::Image;
    shape.image = m_resources.imageIndex(picture);
    shape.x = float(m_left + target.left());
    shape.y = float(target.top());
    shape.width = float(target.width());
    shape.height = float(target.height());
    content.shapes.append(shape);
}

void BandRenderer::addRule(const LineElement &element, BandContent &content)
{
    const QRectF &box = element.box();
    const double pen = element.weightPoints() * MillimetresPerPoint;
    PageShape shape;
    shape.kind = PageShape::Kind::Line;
    shape.x = float(m_left + box.left());
    shape.width = float(box.width());
    // y is the middle of the stroke, so it is moved inwards by half the pen to keep the line
    // within the box: a 2-point line on a top edge at 10 mm lies at about 10.35 mm.
    shape.y = float(element.edge() == LineElement::Edge::Top ? box.top() + pen / 2 : box.bottom() - pen / 2);
    shape.penPoints = float(element.weightPoints());
    content.shapes.append(shape);
}

void BandRenderer::addShape(const ShapeElement &element, BandContent &content)
{
    const QRectF &box = element.box();
    PageShape shape;
    shape.kind = element.form() == ShapeElement::Form::Rectangle ? PageShape::Kind::Rectangle
                                                                 : PageShape::Kind::RoundedRectangle;
    shape.x = float(m_left + box.left());
    shape.y = float(box.top());
    shape.width = float(box.width());
    shape.height = float(box.height());
    shape.penPoints = element.hasBorder() ? 0.5f : 0.0f;
    // An invalid colour becomes 0, whose alpha of 0 stands for no fill.
    shape.fill = element.fill().isValid() ? element.fill().rgba() : 0;
    content.shapes.append(shape);
}

QVariant BandRenderer::fieldValue(const QString &field, qsizetype row)
{
    // No row, like an unknown field name below, gives an invalid QVariant and not an error.
    if (row < 0)
        return {};
    const int index = fieldIndex(field);
    return index < 0 ? QVariant() : m_rows.value(row, index);
}

// Asks the row source once for each name and remembers the answer, also a negative one for an
// unknown field. The positions of the fields must therefore stay the same while the renderer
// lives.
int BandRenderer::fieldIndex(const QString &field)
{
    auto found = m_fieldIndex.constFind(field);
    if (found == m_fieldIndex.constEnd())
        found = m_fieldIndex.insert(field, m_rows.indexOf(field));
    return *found;
}

// Labels, sums and system variables pass the default source of -1 and return here, which leaves
// the run marked as coming from no field.
void BandRenderer::markSource(PageText &text, FieldSource source)
{
    // Beyond what the compact run holds the source is simply not kept.
    if (source.field < 0 || source.row < 0 || source.field > std::numeric_limits<qint16>::max()
        || source.row > std::numeric_limits<qint32>::max())
        return;
    text.field = qint16(source.field);
    text.row = qint32(source.row);
}

} // namespace r209::engine
