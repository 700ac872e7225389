#include "PageInk.h"
#include "PdfPages.h"
#include "TableRowSource.h"

#include "reportengine/definition/DataTextElement.h"
#include "reportengine/definition/ImageElement.h"
#include "reportengine/definition/LabelElement.h"
#include "reportengine/definition/LineElement.h"
#include "reportengine/definition/Report.h"
#include "reportengine/definition/RichDataTextElement.h"
#include "reportengine/definition/ShapeElement.h"
#include "reportengine/definition/SumElement.h"
#include "reportengine/definition/SystemVariableElement.h"
#include "reportengine/layout/ReportRun.h"
#include "reportengine/painting/PagePainter.h"
#include "reportengine/pdf/PdfReportWriter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSet>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <list>

using namespace r209::engine;
using r209::test::TableRowSource;

namespace {

constexpr double Dpi = 150;
// Rasterisers place glyph and line edges a pixel or two apart.
constexpr int BoxTolerancePixels = 2;
// At screen sizes the painter puts each glyph on a whole pixel, so a line of
// text may end a few pixels off the length the PDF gives it: the left and
// right edges may also differ by this share of the ink's width.
constexpr double LineDrift = 0.015;
// Cells of 16 pixels (2.7 mm at 150 dpi): a few glyphs each, so the
// rasterisers' differences in single pixels average out. Faithful pages
// differ by about 20 grey levels at most in such a cell (bold text); a
// moved, resized or dropped element by 50 or more.
constexpr int CellPixels = 16;
constexpr int CellTolerance = 40;

const QString WholePage = QStringLiteral("whole page");

// A one-page A4 report with an element of every kind the engine has: a
// header with a bold title, a coloured italic caption, a framed filled box, a
// rounded box, a picture and a thick rule; three detail rows with a text, a
// formatted weight and two lines of running text; the weights' sum in the
// summary; the print time and the page number in the footer.
struct EveryElementReport
{
    Report report;
    TableRowSource rows{{QStringLiteral("CODE"), QStringLiteral("WEIGHT"), QStringLiteral("NOTE")}};

    EveryElementReport()
    {
        report.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        report.setPrintDateTimeFormat(QStringLiteral("dd/MM/yyyy HH:mm"));

        Band &header = report.pageHeader();
        header.setHeight(30);
        header.add<LabelElement>(QStringLiteral("title"), QRectF(0, 2, 120, 8), QStringLiteral("Rastreabilidade Expedição"),
                                 TextStyle().withPointSize(14).withBold());
        TextStyle caption = TextStyle().withItalic().withPointSize(9);
        caption.color = QColor(150, 0, 0);
        header.add<LabelElement>(QStringLiteral("period"), QRectF(0, 12, 120, 5),
                                 QStringLiteral("Período: 01/03/2024 a 31/03/2024"), caption);
        header.add<ShapeElement>(QStringLiteral("frame"), QRectF(125, 2, 30, 12), ShapeElement::Form::Rectangle,
                                 QColor(150, 180, 230), true);
        header.add<ShapeElement>(QStringLiteral("badge"), QRectF(125, 16, 30, 8), ShapeElement::Form::RoundedRectangle,
                                 QColor(110, 110, 110), false);
        header.add<ImageElement>(QStringLiteral("logo"), QRectF(160, 1, 30, 15)).setPicture(quarteredPicture());
        header.add<LineElement>(QStringLiteral("rule"), QRectF(0, 26, 197.3, 2), 1.5, LineElement::Edge::Bottom);

        Band &detail = report.detail();
        detail.setHeight(12);
        detail.add<DataTextElement>(QStringLiteral("code"), QRectF(0, 1, 40, 4), QStringLiteral("CODE"));
        detail.add<DataTextElement>(QStringLiteral("weight"), QRectF(45, 1, 30, 4), QStringLiteral("WEIGHT"),
                                    TextStyle().withAlignment(Qt::AlignRight), QStringLiteral("#,0.000"));
        detail.add<RichDataTextElement>(QStringLiteral("note"), QRectF(80, 1, 60, 10), QStringLiteral("NOTE"));

        report.summary().setHeight(10);
        report.summary().add<SumElement>(QStringLiteral("total"), QRectF(45, 2, 30, 4), QStringLiteral("WEIGHT"),
                                         TextStyle().withAlignment(Qt::AlignRight).withBold(), QStringLiteral("#,0.000"));

        Band &footer = report.pageFooter();
        footer.setHeight(8);
        footer.add<SystemVariableElement>(QStringLiteral("printed"), QRectF(0, 1, 60, 4),
                                          SystemVariableElement::Variable::PrintDateTime);
        footer.add<SystemVariableElement>(QStringLiteral("page"), QRectF(180, 1, 15, 4),
                                          SystemVariableElement::Variable::PageNumber,
                                          TextStyle().withAlignment(Qt::AlignRight));

        rows.append({QStringLiteral("110324-0001"), 1234.5, QStringLiteral("Lote 110324\nSIF 1234, câmara fria")});
        rows.append({QStringLiteral("110324-0002"), 987.25, QStringLiteral("Lote 110324\nSIF 1234, túnel")});
        rows.append({QStringLiteral("120324-0001"), 15.0, QStringLiteral("Lote 120324\nSIF 4321, expedição")});
    }

    // Four coloured quarters, no white: its ink fills the picture's box.
    static QImage quarteredPicture()
    {
        QImage picture(60, 30, QImage::Format_RGB32);
        QPainter painter(&picture);
        painter.fillRect(0, 0, 30, 15, QColor(200, 30, 30));
        painter.fillRect(30, 0, 30, 15, QColor(30, 140, 30));
        painter.fillRect(0, 15, 30, 15, QColor(30, 30, 200));
        painter.fillRect(30, 15, 30, 15, QColor(60, 60, 60));
        return picture;
    }

    QStringList elementNames() const
    {
        QStringList names;
        for (const Band *band : report.bands()) {
            for (const auto &element : band->elements())
                names.append(element->name());
        }
        return names;
    }

    // The first page with only the named element visible (every element
    // when `only` is empty), and how many pages the run has.
    std::pair<LaidOutPage, int> pageWithOnly(const QString &only)
    {
        for (const QString &name : elementNames())
            report.element(name)->setVisible(only.isEmpty() || name == only);
        ReportRun run(report, rows, QDateTime(QDate(2024, 3, 31), QTime(14, 5)));
        run.layoutAll();
        return {run.page(0), run.pageCount()};
    }
};

// A page's display list for the PDF writer, and the painter's picture of it in grey.
struct PagePicture
{
    QString name;
    LaidOutPage page;
    QImage painted;
};

QImage paint(const LaidOutPage &page)
{
    const double scale = pixelsPerMillimetre(Dpi);
    QImage image(qRound(page.paperSize.width() * scale), qRound(page.paperSize.height() * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paintPage(page, painter);
    painter.end();
    return image;
}

// What the PDF's copy of one element suffers.
enum class Alteration { None, Move, Resize, Drop };

constexpr float MoveMm = 1.0f;          // 6 pixels at 150 dpi
constexpr float ShapeResize = 0.85f;    // a 30 mm box 4.5 mm narrower
constexpr double TextResize = 1.5;

// Style indices belong to a run, so texts of two runs are matched by what they print.
bool sameText(const PageText &a, const PageResources &ra, const PageText &b, const PageResources &rb)
{
    return a.x == b.x && a.baseline == b.baseline && a.text == b.text && ra.styles.value(a.style) == rb.styles.value(b.style);
}

bool sameShape(const PageShape &a, const PageShape &b)
{
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height
        && a.penPoints == b.penPoints && a.fill == b.fill;
}

// `page` with the texts and shapes of `element` (a page of that element
// alone) moved, resized or dropped.
LaidOutPage altered(const LaidOutPage &page, const LaidOutPage &element, Alteration how)
{
    LaidOutPage result = page;
    auto resources = std::make_shared<PageResources>(*page.resources);
    result.resources = resources;
    result.shapes.clear();
    result.texts.clear();

    for (PageShape shape : page.shapes) {
        const bool ofElement = std::any_of(element.shapes.cbegin(), element.shapes.cend(),
                                           [&](const PageShape &own) { return sameShape(own, shape); });
        if (ofElement && how == Alteration::Drop)
            continue;
        if (ofElement && how == Alteration::Move) {
            shape.x += MoveMm;
            shape.y += MoveMm;
        } else if (ofElement && how == Alteration::Resize) {
            shape.width *= ShapeResize;
            shape.height *= ShapeResize;
        }
        result.shapes.append(shape);
    }
    for (PageText text : page.texts) {
        const bool ofElement = std::any_of(element.texts.cbegin(), element.texts.cend(), [&](const PageText &own) {
            return sameText(own, *element.resources, text, *page.resources);
        });
        if (ofElement && how == Alteration::Drop)
            continue;
        if (ofElement && how == Alteration::Move) {
            text.x += MoveMm;
            text.baseline += MoveMm;
        } else if (ofElement && how == Alteration::Resize) {
            resources->styles.append(page.resources->styles.at(text.style).withPointSize(
                page.resources->styles.at(text.style).pointSize * TextResize));
            text.style = quint16(resources->styles.size() - 1);
        }
        result.texts.append(text);
    }
    return result;
}

} // namespace

Q_DECLARE_METATYPE(Alteration)

// The PDF writer writes the display lists itself, apart from the painter:
// both must put every element in the same place at the same size. Each page
// of the comparison holds one element alone (so each is compared on its own,
// however elements overlap), plus the whole page (so the order of painting
// counts too); the painter's picture of each is compared with pdftoppm's
// rendering of the written PDF.
class PdfPictureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pdfShowsWhatThePainterPaints_data();
    void pdfShowsWhatThePainterPaints();

private:
    const PagePicture *pictureOf(const QString &name) const;

    EveryElementReport m_report;
    QList<PagePicture> m_pictures; // the whole page first, then one per element
};

void PdfPictureTest::initTestCase()
{
    if (!PdfPages::rendererAvailable())
        QSKIP("pdftoppm (poppler-utils) is not installed");

    QSet<Element::Kind> kinds;
    for (const QString &name : m_report.elementNames())
        kinds.insert(m_report.report.element(name)->kind());
    const QSet<Element::Kind> everyKind{Element::Kind::Label, Element::Kind::DataText, Element::Kind::RichDataText,
                                        Element::Kind::Image, Element::Kind::Line,     Element::Kind::Shape,
                                        Element::Kind::Sum,   Element::Kind::SystemVariable};
    QCOMPARE(kinds, everyKind);

    QStringList names{WholePage};
    names += m_report.elementNames();
    for (const QString &name : names) {
        const auto [page, pageCount] = m_report.pageWithOnly(name == WholePage ? QString() : name);
        QCOMPARE(pageCount, 1);
        const QImage painted = PageInk::grey(paint(page));
        QVERIFY2(!PageInk::box(painted).isNull(), qPrintable(name + QStringLiteral(" paints nothing")));
        m_pictures.append({name, page, painted});
    }
}

void PdfPictureTest::pdfShowsWhatThePainterPaints_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<Alteration>("alteration");
    QTest::addColumn<QString>("alteredPage");

    QTest::newRow("faithful: every element where the painter puts it") << QString() << Alteration::None << QString();
    // The comparison itself: one element altered in the PDF only, on its own
    // page or on the whole page, must make exactly that page differ.
    const auto alone = [](const char *title, const QString &name, Alteration how) {
        QTest::newRow(title) << name << how << name;
    };
    alone("label moved", QStringLiteral("title"), Alteration::Move);
    alone("label resized", QStringLiteral("period"), Alteration::Resize);
    alone("data text moved", QStringLiteral("weight"), Alteration::Move);
    alone("data text dropped", QStringLiteral("code"), Alteration::Drop);
    alone("running text resized", QStringLiteral("note"), Alteration::Resize);
    alone("rectangle resized", QStringLiteral("frame"), Alteration::Resize);
    alone("rounded rectangle dropped", QStringLiteral("badge"), Alteration::Drop);
    alone("picture moved", QStringLiteral("logo"), Alteration::Move);
    alone("picture dropped", QStringLiteral("logo"), Alteration::Drop);
    alone("line resized", QStringLiteral("rule"), Alteration::Resize);
    alone("sum moved", QStringLiteral("total"), Alteration::Move);
    alone("print time dropped", QStringLiteral("printed"), Alteration::Drop);
    alone("page number resized", QStringLiteral("page"), Alteration::Resize);
    const auto onWholePage = [](const char *title, const QString &name, Alteration how) {
        QTest::newRow(title) << name << how << WholePage;
    };
    onWholePage("whole page: label moved", QStringLiteral("title"), Alteration::Move);
    onWholePage("whole page: running text resized", QStringLiteral("note"), Alteration::Resize);
    onWholePage("whole page: rounded rectangle dropped", QStringLiteral("badge"), Alteration::Drop);
}

void PdfPictureTest::pdfShowsWhatThePainterPaints()
{
    QFETCH(QString, element);
    QFETCH(Alteration, alteration);
    QFETCH(QString, alteredPage);

    const PagePicture *alteredElement = element.isEmpty() ? nullptr : pictureOf(element);
    QVERIFY(element.isEmpty() || alteredElement);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("pages.pdf"));
    // The writer keeps each page's resources by address until the next
    // page's: altered pages stay alive until the file is finished.
    std::list<LaidOutPage> alteredPages;
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        pdf::PdfReportWriter writer(out);
        QVERIFY2(writer.begin(), qPrintable(writer.errorString()));
        for (const PagePicture &page : std::as_const(m_pictures)) {
            if (alteredElement && page.name == alteredPage)
                writer.addPage(alteredPages.emplace_back(altered(page.page, alteredElement->page, alteration)));
            else
                writer.addPage(page.page);
        }
        QVERIFY2(writer.finish(), qPrintable(writer.errorString()));
    }

    QList<QImage> rendered = PdfPages::render(file, int(Dpi));
    for (QImage &page : rendered)
        page = PageInk::grey(page);
    QCOMPARE(rendered.size(), m_pictures.size());
    QStringList found;
    QStringList details;
    for (int i = 0; i < m_pictures.size(); ++i) {
        const PagePicture &page = m_pictures[i];
        // Both round the paper's size to whole pixels, maybe differently.
        QVERIFY(std::abs(rendered[i].width() - page.painted.width()) <= 1);
        QVERIFY(std::abs(rendered[i].height() - page.painted.height()) <= 1);
        const QRect paintedInk = PageInk::box(page.painted);
        const QRect pdfInk = PageInk::box(rendered[i]);
        const PageInk::EdgeDistances edges = PageInk::edgeDistances(paintedInk, pdfInk);
        const int cells = PageInk::largestCellDifference(page.painted, rendered[i], CellPixels);
        if (edges.vertical > BoxTolerancePixels || edges.horizontal > BoxTolerancePixels + LineDrift * paintedInk.width()
            || cells > CellTolerance) {
            found.append(page.name);
            const auto text = [](const QRect &r) {
                return r.isNull() ? QStringLiteral("none")
                                  : QStringLiteral("(%1,%2)-(%3,%4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
            };
            details.append(QStringLiteral("%1: ink painted %2, in the PDF %3; cells up to %4 grey levels apart")
                               .arg(page.name, text(paintedInk), text(pdfInk))
                               .arg(cells));
        }
    }
    const QStringList expected = alteredPage.isEmpty() ? QStringList() : QStringList{alteredPage};
    QVERIFY2(found == expected, qPrintable(details.join(QStringLiteral("; "))));
}

const PagePicture *PdfPictureTest::pictureOf(const QString &name) const
{
    for (const PagePicture &picture : m_pictures) {
        if (picture.name == name)
            return &picture;
    }
    return nullptr;
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    PdfPictureTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pdfpicture.moc"
