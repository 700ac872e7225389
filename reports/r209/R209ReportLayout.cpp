/*
 * Places the elements of the R209 report, band by band, on a portrait A4 page. build() is the
 * entry point: it sets up the page, creates three nested groups (order, SIF code, product) and
 * passes each band to a helper that adds its elements. The Columns table drives both the headings,
 * which stand in the order header, and the values in the detail band, so the two stay aligned. The
 * totals helper runs four times, once per group footer and once for the summary, and repeats the
 * right edges of the numeric columns by hand. Nothing here reads data; elements refer to query
 * fields by name.
 */
#include "reports/r209/R209ReportLayout.h"

#include "reportengine/definition/DataTextElement.h"
#include "reportengine/definition/ImageElement.h"
#include "reportengine/definition/LabelElement.h"
#include "reportengine/definition/LineElement.h"
#include "reportengine/definition/Report.h"
#include "reportengine/definition/RichDataTextElement.h"
#include "reportengine/definition/ShapeElement.h"
#include "reportengine/definition/SumElement.h"
#include "reportengine/definition/SystemVariableElement.h"

namespace r209 {

using namespace engine;

namespace {

// The printable width: 210.0 of paper less two margins of 6.35 gives 197.3. It has to change
// together with the page size or margins set in build().
constexpr double FullWidth = 197.3;
// One line of 8-point text.
constexpr double TextHeight = 3.4;
const QColor LightGrey = QColor::fromRgb(238, 238, 238);

const QString DateFormat = QStringLiteral("DD/MM/YYYY");
// The section after the semicolon formats negative numbers. These two strings repeat the formats
// in Columns, so a change of decimals must be made in both places or totals and lines will differ.
const QString WholeFormat = QStringLiteral("#,0;-#,0");
const QString WeightFormat = QStringLiteral("#,0.000;-#,0.000");

const TextStyle Plain;
const TextStyle Bold = TextStyle().withBold();

// One row of the table describes a heading and the value below it. The strings are UTF-8 and go
// through text() before use; an empty format means the value gets no display format.
struct Column
{
    const char *heading;
    Qt::Alignment alignment;
    const char *field;
    double left;
    double width;
    // Separate from width because a heading may need more room than its values. "Prod./Embalagem"
    // takes 25.4 over dates of 15.3 and ends at 91.0 + 25.4 = 116.4, just short of the next column
    // at 117.0.
    double headingWidth;
    const char *format;
};

// The product line: heading, alignment of heading and value, field, box.
const Column Columns[] = {
    {"SIF", Qt::AlignRight, "CODIGO_SIF", 1.3, 7.4, 7.4, ""},
    {"Produto", Qt::AlignRight, "CODIGO_PRODUTO", 9.8, 11.6, 11.6, ""},
    {"Descrição", Qt::AlignLeft, "DESCRICAO_PRODUTO", 22.2, 35.5, 35.5, ""},
    {"Data Abate", Qt::AlignLeft, "DATA_ABATE", 58.5, 15.3, 15.3, "DD/MM/YYYY"},
    {"Validade", Qt::AlignLeft, "DATA_VALIDADE", 74.9, 15.3, 15.3, "DD/MM/YYYY"},
    {"Prod./Embalagem", Qt::AlignLeft, "DATA_PRODUCAO", 91.0, 15.3, 25.4, "DD/MM/YYYY"},
    {"Rastreabilidade", Qt::AlignLeft, "RASTREABILIDADE", 117.0, 24.6, 24.6, ""},
    {"Volumes", Qt::AlignRight, "QUANTIDADE", 143.1, 13.2, 13.2, "#,0;-#,0"},
    {"Peso Líquido", Qt::AlignRight, "PESO_LIQUIDO", 157.4, 19.1, 19.1, "#,0.000;-#,0.000"},
    {"Peso Bruto", Qt::AlignRight, "PESO_BRUTO", 177.3, 19.1, 19.1, "#,0.000;-#,0.000"},
};

// The tables keep their strings as plain char pointers, and captions such as "Descrição" hold
// multi-byte characters, so they must be decoded as UTF-8; a Latin-1 conversion would garble the
// accents.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A caption right-aligned so that it ends at `right`.
LabelElement &addLabelEndingAt(Band &band, const QString &name, const QString &caption, double right, double top,
                               const TextStyle &style, double width = 30.0)
{
    // Near the left margin the box is cut rather than moved, so its right edge stays put. With
    // right = 14.8 and width = 30 it starts at 0 and is 14.8 wide; with right = 79.4 it starts at
    // 49.4 and keeps the full 30.
    return band.add<LabelElement>(name, QRectF(qMax(0.0, right - width), top, qMin(width, right), TextHeight), caption,
                                  style.withAlignment(Qt::AlignRight));
}

void addFullWidthLine(Band &band, const QString &name, double top, double height = 0.3,
                      LineElement::Edge edge = LineElement::Edge::Top)
{
    // The height is that of the element's box, not the thickness of the line, which is fixed at
    // 0.75. With the bottom edge chosen, the line therefore sits at top + height.
    band.add<LineElement>(name, QRectF(0, top, FullWidth, height), 0.75, edge);
}

} // namespace

QString R209ReportLayout::title()
{
    return QStringLiteral("R209 - Rastreabilidade Expedição");
}

void R209ReportLayout::build(Report &report)
{
    PageSetup &page = report.pageSetup();
    // Width and height in millimetres, portrait. The horizontal positions in this layout assume
    // this width less the margins.
    page.paperSize = QSizeF(210.0, 297.0);
    page.margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    report.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Case matters in this pattern: MM is the month and mm the minutes. It serves the print date
    // and time in the page footer, while the date columns carry a format of their own.
    report.setPrintDateTimeFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    engine::DocumentInfo &info = report.documentInfo();
    info.title = title();
    info.subject = QStringLiteral("Rastreabilidade Expedição");
    info.creator = QStringLiteral("R209");
    info.producer = QStringLiteral("R209");

    report.pageHeader().setHeight(37.0);
    report.pageHeader().setGrows(true);
    buildPageHeader(report.pageHeader());

    // The groups are added from the outermost to the innermost: an order holds SIF codes and a SIF
    // code holds products. The references are kept because the footers below need the group itself
    // to tell their sums when to restart.
    Group &ppGroup1 = report.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("SEQUENCIAL_PEDIDO"));
    Group &ppGroup2 = report.addGroup(QStringLiteral("ppGroup2"), QStringLiteral("CODIGO_SIF"));
    Group &ppGroup3 = report.addGroup(QStringLiteral("ppGroup3"), QStringLiteral("CODIGO_PRODUTO"));
    // The settings are the same for the three groups, but only the order group gets header content
    // here. Repeating its header also repeats the column headings, which are placed there and not
    // in the page header.
    for (Group *group : {&ppGroup1, &ppGroup2, &ppGroup3}) {
        group->setKeepTogether(true);
        group->setReprintHeader(true);
    }
    ppGroup1.header().setHeight(35.7);
    buildOrderHeader(ppGroup1.header());

    // The height fits one line: the boxes start at 0.5 and are 3.2 high, ending at 3.7. The band
    // may grow beyond it.
    report.detail().setHeight(3.7);
    report.detail().setGrows(true);
    buildDetail(report.detail());

    // Footers are filled from the innermost group outwards, the order in which they close. An
    // order with one SIF code and two products prints two product totals, then one SIF total, then
    // one order total.
    ppGroup3.footer().setHeight(7.1);
    buildTotals(ppGroup3.footer(), "Produto", QStringLiteral("Total Produto"), &ppGroup3);
    ppGroup2.footer().setHeight(7.7);
    buildTotals(ppGroup2.footer(), "SIF", QStringLiteral("Total SIF"), &ppGroup2);
    ppGroup1.footer().setHeight(7.9);
    buildTotals(ppGroup1.footer(), "Pedido", QStringLiteral("Total Pedido"), &ppGroup1);
    report.summary().setHeight(6.9);
    // A null group marks the grand total, which runs over the whole report and restarts for no
    // group.
    buildTotals(report.summary(), "Geral", QStringLiteral("Total Geral"), nullptr);

    report.pageFooter().setHeight(6.9);
    buildPageFooter(report.pageFooter());
}

void R209ReportLayout::buildPageHeader(Band &band)
{
    band.add<ImageElement>(QStringLiteral("ppImage1"), QRectF(3.2, 1.1, 37.3, 16.7), true, true);
    band.add<LabelElement>(QStringLiteral("ppLblTituloRelatorio"), QRectF(125.1, 11.4, 70.9, 6.6),
                           text("Rastreabilidade Expedição"),
                           Bold.withPointSize(16).withAlignment(Qt::AlignRight));
    addFullWidthLine(band, QStringLiteral("ppLine1"), 18.3);

    const TextStyle italic = Plain.withItalic();
    struct Caption { const char *label; const char *labelName; const char *captionName; double top; };
    // Labels end at 20.1 and values begin at 21.4, which leaves a gutter of 1.3 between them. The
    // value labels are created with empty text, to be filled at print time.
    const Caption captions[] = {
        {"Empresa:", "ppLblEmpresa", "ppTxtEmpresa", 19.3},
        {"Período:", "ppLblPeriodo", "ppTxtPeriodo", 23.3},
        {"Romaneio:", "ppLblRomaneio", "ppTxtRomaneio", 27.3},
        {"Pedido:", "ppLblPedido", "ppTxtPedido", 31.2},
    };
    for (const Caption &caption : captions) {
        addLabelEndingAt(band, text(caption.labelName), text(caption.label), 20.1, caption.top, italic, 19.0);
        band.add<LabelElement>(text(caption.captionName), QRectF(21.4, caption.top, 160.0, TextHeight), QString(), Plain);
    }

    band.add<ShapeElement>(QStringLiteral("ppShape1"), QRectF(185.8, 30.4, 11.4, 5.8), ShapeElement::Form::Rectangle,
                           LightGrey, false);
    // Shares the left edge and width of the grey box, so the right-aligned code ends at the box's
    // own edge, 185.8 + 11.4 = 197.2.
    band.add<LabelElement>(QStringLiteral("ppLabel2"), QRectF(185.8, 31.2, 11.4, 4.7), QStringLiteral("R209"),
                           Bold.withPointSize(11).withAlignment(Qt::AlignRight));
    // The box ends at 35.7 + 1.3 = 37.0, exactly the height build() gives the page header, so the
    // line closes the band. Changing that height means moving this line too.
    addFullWidthLine(band, QStringLiteral("ppLine2"), 35.7, 1.3, LineElement::Edge::Bottom);
}

void R209ReportLayout::buildOrderHeader(Band &band)
{
    struct Field { const char *label; const char *field; double labelRight; double left; double width; double top; };
    // labelRight is where the caption ends and left is where the value starts, a little over 1 mm
    // further on. The pairs share one row, so a wider value must still end before the next
    // caption's box.
    const Field fields[] = {
        {"CNPJ", "CLIENTE_CNPJ", 14.8, 16.1, 36.0, 4.8},
        {"Inscrição Estadual", "CLIENTE_IE_RG", 79.4, 80.7, 36.0, 4.8},
        {"Placa", "PLACA_VEICULO", 126.7, 128.1, 27.2, 4.8},
    };
    // Element names are built from the field name, as in ppLblCLIENTE_CNPJ and
    // ppDBTxtCLIENTE_CNPJ. Each field must therefore appear once per band for the names to stay
    // distinct.
    for (const Field &field : fields) {
        addLabelEndingAt(band, QStringLiteral("ppLbl") + text(field.field), text(field.label), field.labelRight, field.top, Bold);
        band.add<DataTextElement>(QStringLiteral("ppDBTxt") + text(field.field), QRectF(field.left, field.top, field.width, TextHeight),
                                  text(field.field), Plain);
    }
    addLabelEndingAt(band, QStringLiteral("ppLblCLIENTE_DESCRICAO"), QStringLiteral("Cliente"), 14.8, 13.2, Bold);
    // The customer gets a box 12.2 high, room for three lines of TextHeight, and ends at 155.3,
    // left of the grey box that starts at 159.3.
    band.add<RichDataTextElement>(QStringLiteral("ppDBRichTxtCLIENTE_DESCRICAO"), QRectF(16.1, 13.2, 139.2, 12.2),
                                  QStringLiteral("CLIENTE_DESCRICAO"), Plain, false);

    band.add<ShapeElement>(QStringLiteral("ppShape2"), QRectF(159.3, 2.4, 37.8, 25.4), ShapeElement::Form::RoundedRectangle,
                           LightGrey, true);
    struct BoxRow { const char *label; const char *field; double top; };
    const BoxRow rows[] = {
        {"Pedido", "SEQUENCIAL_PEDIDO", 4.8},
        {"Documento", "NOTA_SAIDA", 9.0},
        {"Emissão", "DATA_EMISSAO", 13.2},
        {"Saída", "DATA_SAIDA", 17.5},
        {"Entrega", "DATA_ENTREGA", 21.7},
    };
    // Captions end at 177.8 and values run from 178.3 to 195.5, inside the box's right edge at
    // 197.1. The captions use the prefix ppLblBox, which keeps them apart from the ppLbl names of
    // the fields on the left.
    for (const BoxRow &row : rows) {
        addLabelEndingAt(band, QStringLiteral("ppLblBox") + text(row.field), text(row.label), 177.8, row.top, Plain, 17.0);
        band.add<DataTextElement>(QStringLiteral("ppDBTxt") + text(row.field), QRectF(178.3, row.top, 17.2, TextHeight),
                                  text(row.field), Bold.withAlignment(Qt::AlignRight));
    }

    addFullWidthLine(band, QStringLiteral("ppLine3"), 29.9);
    for (const Column &column : Columns) {
        // Headings take headingWidth while the values take width, but both use the same left edge
        // and alignment, so a right-aligned heading lines up with its numbers only where the two
        // widths are equal.
        band.add<LabelElement>(QStringLiteral("ppLblCol") + text(column.field),
                               QRectF(column.left, 31.2, column.headingWidth, TextHeight), text(column.heading),
                               Bold.withAlignment(column.alignment));
    }
    // Ends at 33.9 + 1.8 = 35.7, the height of this header, so the rule lies directly above the
    // first product line.
    addFullWidthLine(band, QStringLiteral("ppLine4"), 33.9, 1.8, LineElement::Edge::Bottom);
}

void R209ReportLayout::buildDetail(Band &band)
{
    for (const Column &column : Columns) {
        const QString field = text(column.field);
        const QRectF box(column.left, 0.5, column.width, TextHeight - 0.2);
        const TextStyle style = Plain.withAlignment(column.alignment);
        // The description is the one column placed as rich text. That branch passes no format,
        // which loses nothing because the column's format is empty; a format entered for it in
        // Columns would have no effect.
        if (field == QStringLiteral("DESCRICAO_PRODUTO"))
            band.add<RichDataTextElement>(QStringLiteral("ppDBTxt") + field, box, field, style, true);
        else
            band.add<DataTextElement>(QStringLiteral("ppDBTxt") + field, box, field, style, text(column.format));
    }
}

void R209ReportLayout::buildTotals(Band &band, const char *name, const QString &caption, const Group *resetGroup)
{
    // Added to each element name so that the four bands don't share names: the weight total of a
    // SIF code becomes ppDBCalcPESO_LIQUIDOSIF.
    const QString suffix = text(name);
    addFullWidthLine(band, QStringLiteral("ppLineTotal") + suffix, 0.0);
    band.add<LabelElement>(QStringLiteral("ppLblTotal") + suffix, QRectF(8.5, 0.8, 23.0, TextHeight), caption,
                           Bold.withAlignment(Qt::AlignRight));
    // format is a reference to one of the namespace-level strings, which outlive this local table.
    // Binding it to a temporary would leave it dangling.
    struct Sum { const char *field; double right; const QString &format; };
    // The right edges follow the numeric columns to within 0.1: Volumes ends at 143.1 + 13.2 =
    // 156.3 and its total at 156.4. Moving a column in Columns calls for the same move here.
    const Sum sums[] = {
        {"QUANTIDADE", 156.4, WholeFormat},
        {"PESO_LIQUIDO", 176.5, WeightFormat},
        {"PESO_BRUTO", 196.3, WeightFormat},
    };
    for (const Sum &sum : sums) {
        // The box is laid out backwards from its right edge, so 176.5 gives a left of 159.3. For
        // Volumes the 17.2 is wider than the column's 13.2, leaving room for larger totals.
        band.add<SumElement>(QStringLiteral("ppDBCalc") + text(sum.field) + suffix, QRectF(sum.right - 17.2, 0.8, 17.2, TextHeight),
                             text(sum.field), Bold.withAlignment(Qt::AlignRight), sum.format, resetGroup);
    }
}

void R209ReportLayout::buildPageFooter(Band &band)
{
    addFullWidthLine(band, QStringLiteral("ppLineRodape"), 0.0);
    band.add<LabelElement>(QStringLiteral("ppLblFornecedor"), QRectF(0.0, 1.6, 50.0, TextHeight), QStringLiteral("R209 Sistemas"), Plain);
    // Written as centre less half the width: the box runs from 53.4 to 133.4 around 93.4, between
    // the supplier text ending at 50.0 and the print date caption at 137.1.
    band.add<LabelElement>(QStringLiteral("ppTxtNomeUsuario"), QRectF(93.4 - 40.0, 1.6, 80.0, TextHeight), text("Usuário:"),
                           Plain.withAlignment(Qt::AlignHCenter));
    band.add<LabelElement>(QStringLiteral("ppLblEmissao"), QRectF(137.1, 1.6, 15.5, TextHeight), text("Emissão:"), Plain);
    band.add<SystemVariableElement>(QStringLiteral("ppSysDataHora"), QRectF(152.9, 1.6, 33.0, TextHeight),
                                    SystemVariableElement::Variable::PrintDateTime, Plain);
    band.add<LabelElement>(QStringLiteral("ppLblPagina"), QRectF(186.3, 1.6, 9.0, TextHeight), QStringLiteral("Pag.:"), Plain);
    // Wider than the space left of the margin: page numbers of several digits run into it.
    band.add<SystemVariableElement>(QStringLiteral("ppSysPagina"), QRectF(195.3, 1.6, 8.0, TextHeight),
                                    SystemVariableElement::Variable::PageNumber, Plain);
}

} // namespace r209
