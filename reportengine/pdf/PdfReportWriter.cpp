/*
 * Writes laid-out pages straight into a PDF, turning their shapes and texts into drawing
 * operators. begin opens the file and reserves the shared objects, addPage writes each page as it
 * comes, and finish writes the fonts, the shared resources, the page tree and the document
 * information. Fonts and images are gathered while pages are built and reused across them, which
 * is why the objects listing them wait until the end. Document information has to be set before
 * finish, which reads it.
 */
#include "reportengine/pdf/PdfReportWriter.h"

#include "reportengine/pdf/PdfSyntax.h"

#include <QDateTime>
#include <QPainter>

#include <cstdlib>

namespace r209::engine::pdf {

namespace {

// An inch is 25.4 mm or 72 points, so a paper width of 210 mm becomes 595.28 points.
constexpr double PointsPerMm = 72.0 / 25.4;
constexpr double CornerRadiusMm = 2.0;
// Control point distance of a quarter circle drawn with one Bézier curve.
constexpr double Kappa = 0.5523;

void appendColour(QByteArray &out, QRgb colour, const char *op)
{
    appendNumber(out, qRed(colour) / 255.0);
    out += ' ';
    appendNumber(out, qGreen(colour) / 255.0);
    out += ' ';
    appendNumber(out, qBlue(colour) / 255.0);
    out += ' ';
    out += op;
    out += '\n';
}

void appendPoint(QByteArray &out, double x, double y)
{
    appendNumber(out, x);
    out += ' ';
    appendNumber(out, y);
    out += ' ';
}

// x and y are the lower left corner, as PDF's y axis points up. The path runs along the bottom
// edge first and then round by the right, top and left, one curve per corner, and h closes it.
void appendRoundedRectangle(QByteArray &out, double x, double y, double w, double h, double r)
{
    // Without this limit the corners of a small box would overlap: a height of 3 with r = 2 and a
    // larger width gets r = 1.5.
    r = qMin(r, qMin(w, h) / 2);
    // Distance of a control point from the box's corner, not from the start of the curve: r = 2
    // gives 2 * (1 - 0.5523) = 0.8954.
    const double c = r * (1 - Kappa);
    appendPoint(out, x + r, y);
    out += "m\n";
    appendPoint(out, x + w - r, y);
    out += "l\n";
    appendPoint(out, x + w - c, y);
    appendPoint(out, x + w, y + c);
    appendPoint(out, x + w, y + r);
    out += "c\n";
    appendPoint(out, x + w, y + h - r);
    out += "l\n";
    appendPoint(out, x + w, y + h - c);
    appendPoint(out, x + w - c, y + h);
    appendPoint(out, x + w - r, y + h);
    out += "c\n";
    appendPoint(out, x + r, y + h);
    out += "l\n";
    appendPoint(out, x + c, y + h);
    appendPoint(out, x, y + h - c);
    appendPoint(out, x, y + h - r);
    out += "c\n";
    appendPoint(out, x, y + r);
    out += "l\n";
    appendPoint(out, x, y + c);
    appendPoint(out, x + c, y);
    appendPoint(out, x + r, y);
    out += "c\nh\n";
}

// A PDF text string: UTF-16BE with its byte order mark, in hex, so any
// character of the title or author survives.
QByteArray textString(const QString &text)
{
    QByteArray hex = "<FEFF";
    // Each UTF-16 unit needs four digits, so "A" gives <FEFF0041>; unpadded, the digits of
    // neighbouring units would run together.
    for (const QChar c : text)
        hex += QByteArray::number(uint(c.unicode()), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// D:YYYYMMDDHHmmSS+HH'mm'
QByteArray dateString(const QDateTime &when)
{
    // The offset is in seconds and its sign is written apart from the digits: -10800 is 180
    // minutes and gives -03'00'.
    const int offset = when.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    const QString zone = QStringLiteral("%1%2'%3'")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return "(D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + zone.toLatin1() + ')';
}

// Size and colour are left out on purpose: styles that differ only in those share one embedded
// font.
QString faceKey(const TextStyle &style)
{
    return style.family + QLatin1Char('|') + QLatin1Char(style.bold ? 'b' : '-') + QLatin1Char(style.italic ? 'i' : '-');
}

} // namespace

PdfReportWriter::PdfReportWriter(QIODevice &device)
    : m_objects(device)
{
}

PdfReportWriter::~PdfReportWriter() = default;

void PdfReportWriter::setDocumentInfo(const DocumentInfo &info, const QDateTime &created)
{
    m_info = info;
    m_created = created;
}

bool PdfReportWriter::begin()
{
    if (!m_objects.open())
        return false;
    // Pages name the page tree and the resources by number long before finish writes them, so the
    // numbers are fixed here.
    m_catalog = m_objects.reserve();
    m_pagesTree = m_objects.reserve();
    m_resources = m_objects.reserve();
    m_infoObject = m_objects.reserve();
    return true;
}

PdfFont &PdfReportWriter::fontFor(const TextStyle &style)
{
    const QString key = faceKey(style);
    if (PdfFont *font = m_fontByFace.value(key))
        return *font;
    QFont face(style.family);
    face.setBold(style.bold);
    face.setItalic(style.italic);
    const QByteArray name = "F" + QByteArray::number(qulonglong(m_fonts.size() + 1));
    // The fonts are held by pointer, so the addresses kept in m_fontByFace and m_fontOfStyle stay
    // valid as the list grows.
    m_fonts.push_back(std::make_unique<PdfFont>(face, name, m_objects.reserve()));
    m_fontByFace.insert(key, m_fonts.back().get());
    return *m_fonts.back();
}

QByteArray PdfReportWriter::imageFor(const QImage &image)
{
    // An image that shares its cache key with one already written, such as a logo on several
    // pages, is stored once and only its name is returned.
    const auto found = m_imageByKey.constFind(image.cacheKey());
    if (found != m_imageByKey.constEnd())
        return *found;
    // Transparent parts show the white paper.
    QImage flat(image.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    QByteArray pixels;
    pixels.reserve(qsizetype(flat.width()) * flat.height() * 3);
    // Rows are copied one by one because QImage pads them to four bytes: a row 5 pixels wide takes
    // 16 bytes, and only 15 of them are pixels.
    for (int y = 0; y < flat.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(flat.constScanLine(y)), qsizetype(flat.width()) * 3);
    const int number = m_objects.reserve();
    m_objects.writeStream(number, "/Type /XObject /Subtype /Image /Width " + QByteArray::number(flat.width()) + " /Height "
                                      + QByteArray::number(flat.height())
                                      + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
                          m_imageDeflater.compress(pixels));
    // The name is numbered before the insert, so the first image is Im1. finish puts the collected
    // entries into the resources all pages share.
    const QByteArray name = "Im" + QByteArray::number(m_imageByKey.size() + 1);
    m_imageResources += '/' + name + ' ' + QByteArray::number(number) + " 0 R ";
    m_imageByKey.insert(image.cacheKey(), name);
    return name;
}

void PdfReportWriter::appendShape(QByteArray &out, const PageShape &shape, const PageResources &resources, double pageHeight)
{
    const double x = shape.x * PointsPerMm;
    const double w = shape.width * PointsPerMm;
    const double h = shape.height * PointsPerMm;
    // Pages are laid out from the top down while PDF measures from the bottom up. On paper 297 mm
    // high, a shape at y = 10 mm has its top at 841.89 - 28.35 = 813.54 points.
    const double top = pageHeight - shape.y * PointsPerMm;
    switch (shape.kind) {
    case PageShape::Kind::Line:
        appendNumber(out, shape.penPoints);
        out += " w\n";
        appendPoint(out, x, top);
        out += "m\n";
        appendPoint(out, x + w, top);
        out += "l\nS\n";
        break;
    case PageShape::Kind::Rectangle:
    case PageShape::Kind::RoundedRectangle: {
        const bool fill = qAlpha(shape.fill) != 0;
        const bool stroke = shape.penPoints > 0;
        if (!fill && !stroke)
            break;
        if (fill)
            appendColour(out, shape.fill, "rg");
        if (stroke) {
            appendNumber(out, shape.penPoints);
            out += " w\n";
        }
        if (shape.kind == PageShape::Kind::Rectangle) {
            appendPoint(out, x, top - h);
            appendPoint(out, w, h);
            out += "re\n";
        } else {
            appendRoundedRectangle(out, x, top - h, w, h, CornerRadiusMm * PointsPerMm);
        }
        // B fills and strokes the path, f only fills and S only strokes; the case with neither has
        // left above.
        out += fill && stroke ? "B\n" : fill ? "f\n" : "S\n";
        // Puts the fill colour back to black, which the text of the page takes for granted until a
        // style asks for another.
        out += "0 g\n";
        break;
    }
    case PageShape::Kind::Image: {
        // A shape whose image number is past the end of the table draws nothing.
        if (shape.image >= resources.images.size())
            break;
        const QByteArray name = imageFor(resources.images[shape.image]);
        out += "q\n";
        // PDF draws an image into a square of side 1, so this matrix stretches it to w by h and
        // moves its lower left corner into place. q and Q keep the matrix from affecting what
        // follows.
        appendPoint(out, w, 0);
        appendPoint(out, 0, h);
        appendPoint(out, x, top - h);
        out += "cm\n/" + name + " Do\nQ\n";
        break;
    }
    }
}

// Builds the page's operators uncompressed. All shapes come before the texts, so text is drawn on
// top of them.
QByteArray PdfReportWriter::content(const LaidOutPage &page)
{
    const PageResources &resources = *page.resources;
    const double pageHeight = page.paperSize.height() * PointsPerMm;
    QByteArray out;
    out.reserve(32 * 1024);
    out += "0 G\n0 g\n";
    for (const PageShape &shape : page.shapes)
        appendShape(out, shape, resources, pageHeight);

    // A style number means something only within its own resources, so the table of fonts by style
    // starts afresh for other resources or a changed number of styles. The fonts themselves are
    // kept and found again by fontFor.
    if (m_styleTableOf != &resources || m_fontOfStyle.size() != std::size_t(resources.styles.size())) {
        m_styleTableOf = &resources;
        m_fontOfStyle.assign(std::size_t(resources.styles.size()), nullptr);
    }
    if (!page.texts.isEmpty())
        out += "BT\n";
    // No style has this number, so the first text drawn sets a font before currentFont is used.
    int currentStyle = -1;
    PdfFont *currentFont = nullptr;
    double currentSize = 0;
    QRgb currentColour = qRgb(0, 0, 0);
    double lineX = 0;
    double lineY = 0;
    for (const PageText &text : page.texts) {
        if (text.style >= resources.styles.size())
            continue;
        if (text.style != currentStyle) {
            // Styles differ in alignment too; only font, size and colour matter here.
            currentStyle = text.style;
            const TextStyle &style = resources.styles[currentStyle];
            PdfFont *&font = m_fontOfStyle[currentStyle];
            if (!font)
                font = &fontFor(style);
            // Two styles can share a face and size, and then no new Tf is written.
            if (font != currentFont || style.pointSize != currentSize) {
                currentFont = font;
                currentSize = style.pointSize;
                out += '/';
                out += font->resourceName();
                out += ' ';
                appendNumber(out, style.pointSize);
                out += " Tf\n";
            }
            const QRgb colour = style.color.rgb();
            if (colour != currentColour) {
                appendColour(out, colour, "rg");
                currentColour = colour;
            }
        }
        // Td moves relative to the previous text's start.
        const double x = text.x * PointsPerMm;
        const double y = pageHeight - text.baseline * PointsPerMm;
        // BT starts at 0, 0, so the first move is the full position. With one text at 100, 700 and
        // the next at 100, 688, the second move is 0 -12.
        appendPoint(out, x - lineX, y - lineY);
        out += "Td ";
        lineX = x;
        lineY = y;
        currentFont->appendText(out, text.text);
        out += " Tj\n";
    }
    if (!page.texts.isEmpty())
        out += "ET\n";
    return out;
}

// Writes the page's content and dictionary at once, so page data does not pile up in memory. A
// page without resources gets empty content but still counts as a page.
void PdfReportWriter::addPage(const LaidOutPage &page)
{
    const int contents = m_objects.reserve();
    const int pageObject = m_objects.reserve();
    QByteArray body = page.resources ? content(page) : QByteArray();
    m_objects.writeStream(contents, "/Filter /FlateDecode", m_contentDeflater.compress(body));
    QByteArray box = "[0 0 ";
    appendPoint(box, page.paperSize.width() * PointsPerMm, page.paperSize.height() * PointsPerMm);
    box += ']';
    m_objects.writeObject(pageObject, "<< /Type /Page /Parent " + QByteArray::number(m_pagesTree) + " 0 R /MediaBox " + box
                                          + " /Resources " + QByteArray::number(m_resources) + " 0 R /Contents "
                                          + QByteArray::number(contents) + " 0 R >>");
    m_pages.append(pageObject);
}

bool PdfReportWriter::finish()
{
    QByteArray fonts;
    // Fonts can be written only now, since any page may have added glyphs to them.
    for (const auto &font : m_fonts) {
        font->write(m_objects);
        fonts += '/' + font->resourceName() + ' ' + QByteArray::number(font->objectNumber()) + " 0 R ";
    }
    m_objects.writeObject(m_resources, "<< /ProcSet [/PDF /Text /ImageC] /Font << " + fonts + ">> /XObject << "
                                           + m_imageResources + ">> >>");
    QByteArray kids;
    for (int page : m_pages)
        kids += QByteArray::number(page) + " 0 R ";
    // The kids stand in the order of the addPage calls, which is the order readers show the pages
    // in.
    m_objects.writeObject(m_pagesTree, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(m_pages.size()) + " >>");
    m_objects.writeObject(m_catalog, "<< /Type /Catalog /Pages " + QByteArray::number(m_pagesTree) + " 0 R >>");
    QByteArray info;
    const auto entry = [&info](const char *key, const QString &value) {
        // Empty values leave their key out of the dictionary altogether.
        if (!value.isEmpty())
            info += QByteArray("/") + key + ' ' + textString(value) + ' ';
    };
    entry("Title", m_info.title);
    entry("Author", m_info.author);
    entry("Subject", m_info.subject);
    entry("Creator", m_info.creator);
    entry("Producer", m_info.producer);
    if (m_created.isValid())
        info += "/CreationDate " + dateString(m_created) + ' ';
    m_objects.writeObject(m_infoObject, "<< " + info + ">>");
    // This comes last because the cross-reference table needs the offset of each object written
    // before it.
    return m_objects.finish(m_catalog, m_infoObject);
}

} // namespace r209::engine::pdf
