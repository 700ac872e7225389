/*
 * Builds the fixed layout of the lot trace report on a landscape A4 page, in millimetres. build()
 * sets up the page and the document information, then fills the bands: page header, customer
 * group, detail line, totals and page footer. The Columns table drives both the headings in the
 * customer header and the fields of the detail line, so the two stay aligned. Totals are built by
 * one method for the customer footer and the report summary, told apart by the group they reset
 * on.
 */
#include "reports/lottrace/LotTraceLayout.h"

#include "reportengine/definition/DataTextElement.h"
#include "reportengine/definition/LabelElement.h"
#include "reportengine/definition/LineElement.h"
#include "reportengine/definition/Report.h"
#include "reportengine/definition/SumElement.h"
#include "reportengine/definition/SystemVariableElement.h"
#include "reports/lottrace/LotTraceRows.h"
#include "reports/lottrace/LotTraceTable.h"

namespace r209 {

using namespace engine;

namespace {

// The paper width less both side margins: 297 - 2 * 6.35 = 284.3. A change to the page setup in
// build() must be carried over here and to the positions derived from it.
constexpr double FullWidth = 284.3;
constexpr double TextHeight = 3.4;

const QString DateFormat = QStringLiteral("DD/MM/YYYY");
// The part after the semicolon is for negative numbers. Columns spells out the same patterns as
// plain literals, so a change here must be repeated there to keep totals and detail lines alike.
const QString WholeFormat = QStringLiteral("#,0;-#,0");
const QString WeightFormat = QStringLiteral("#,0.000;-#,0.000");

const TextStyle Plain;
const TextStyle Bold = TextStyle().withBold();

// One column of the detail line, used twice: buildCustomerHeader() takes the heading,
// buildDetail() the field and format. Both use the same left edge, width and alignment.
struct Column
{
    const char *heading;
    Qt::Alignment alignment;
    // Null for a column that shows the expiry mark instead of data; buildDetail() tests this
    // before making a string of it.
    const char *field;
    double left;
    double width;
    // Empty for values that are given no format of their own.
    const char *format;
};

// The detail line, left to right; the mark column has no field.
const Column Columns[] = {
    {"Faturamento", Qt::AlignLeft, "DATA_FATURAMENTO", 0.0, 16.0, "DD/MM/YYYY"},
    {"Pedido", Qt::AlignRight, "SEQUENCIAL_PEDIDO", 16.5, 12.0, ""},
    {"Nota", Qt::AlignRight, "NOTA_SAIDA", 29.0, 12.0, ""},
    {"Romaneio", Qt::AlignRight, "SEQUENCIAL_ROMANEIO", 41.5, 14.0, ""},
    {"Placa", Qt::AlignLeft, "PLACA_VEICULO", 57.0, 15.0, ""},
    {"Produto", Qt::AlignRight, "CODIGO_PRODUTO", 72.0, 11.0, ""},
    {"Descrição", Qt::AlignLeft, "DESCRICAO_PRODUTO", 84.5, 44.0, ""},
    {"SIF", Qt::AlignRight, "CODIGO_SIF", 129.0, 9.0, ""},
    {"Rastreabilidade", Qt::AlignLeft, "RASTREABILIDADE", 140.0, 28.0, ""},
    {"Abate", Qt::AlignLeft, "DATA_ABATE", 169.0, 15.5, "DD/MM/YYYY"},
    {"Produção", Qt::AlignLeft, "DATA_PRODUCAO", 185.0, 15.5, "DD/MM/YYYY"},
    {"Validade", Qt::AlignLeft, "DATA_VALIDADE", 201.0, 15.5, "DD/MM/YYYY"},
    {"Val.", Qt::AlignHCenter, nullptr, 217.0, 7.0, ""},
    {"Volumes", Qt::AlignRight, "QUANTIDADE", 224.5, 13.0, "#,0;-#,0"},
    {"Peso Líquido", Qt::AlignRight, "PESO_LIQUIDO", 238.5, 22.0, "#,0.000;-#,0.000"},
    {"Peso Bruto", Qt::AlignRight, "PESO_BRUTO", 261.5, 22.0, "#,0.000;-#,0.000"},
};

// Headings and captions hold accented letters such as those in "Descrição", so the bytes are
// decoded as UTF-8.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// `edge` picks the side of the box the line is drawn on. With Bottom, `height` moves the line
// down: top 22.7 and height 1.3 put it at 24.0, the lower end of the page header.
void addFullWidthLine(Band &band, const QString &name, double top, double height = 0.3,
                      LineElement::Edge edge = LineElement::Edge::Top)
{
    band.add<LineElement>(name, QRectF(0, top, FullWidth, height), 0.75, edge);
}

// A bold caption ending at `right`, its value from `left`.
void addField(Band &band, const char *caption, const char *field, double right, double left, double width, double top)
{
    // The caption box is 30 wide and right-aligned, so captions of different lengths all end at
    // `right`. For CNPJ, `right` is 165: the box spans 135 to 165 and the value starts at 166.5.
    // Both names derive from the field, so a field can be added only once per band without
    // repeating a name.
    band.add<LabelElement>(QStringLiteral("lbl") + text(field), QRectF(right - 30.0, top, 30.0, TextHeight), text(caption),
                           Bold.withAlignment(Qt::AlignRight));
    band.add<DataTextElement>(QStringLiteral("txt") + text(field), QRectF(left, top, width, TextHeight), text(field), Plain);
}

} // namespace

// Shared by the legend in the page header and the mark column of the detail line, so the explained
// symbol and the printed one cannot differ.
QString LotTraceLayout::expiryMark()
{
    return QStringLiteral("\u25CF");
}

// The group has to be added before the totals are built, because the sums in its footer take its
// address as the point where they start over. Band heights are set here while element positions
// are set in the build methods, so an element moved down may need a taller band.
void LotTraceLayout::build(Report &report)
{
    PageSetup &page = report.pageSetup();
    page.paperSize = QSizeF(297.0, 210.0);
    page.margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    report.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    report.setPrintDateTimeFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    DocumentInfo &info = report.documentInfo();
    info.title = LotTraceTable::title();
    info.subject = QStringLiteral("Rastreio de Lote: clientes que receberam os lotes");
    info.creator = QStringLiteral("R209");
    info.producer = QStringLiteral("R209");

    report.pageHeader().setHeight(24.0);
    buildPageHeader(report.pageHeader());

    Group &customer = report.addGroup(QStringLiteral("grpCliente"), QStringLiteral("CODIGO_CLIENTE"));
    // The column headings are part of this header and appear in no other band, so a page
    // continuing a customer needs it printed again.
    customer.setReprintHeader(true);
    customer.header().setHeight(17.0);
    buildCustomerHeader(customer.header());

    // Just fits one line of text: the boxes start at 0.3 and are 3.4 high.
    report.detail().setHeight(3.7);
    buildDetail(report.detail());

    customer.footer().setHeight(7.0);
    buildTotals(customer.footer(), QStringLiteral("Cliente"), QStringLiteral("Total Cliente"), &customer);
    report.summary().setHeight(7.0);
    // Without a group to reset on, the sums run over the whole report.
    buildTotals(report.summary(), QStringLiteral("Geral"), QStringLiteral("Total Geral"), nullptr);

    report.pageFooter().setHeight(6.9);
    buildPageFooter(report.pageFooter());
}

void LotTraceLayout::buildPageHeader(Band &band)
{
    band.add<LabelElement>(QStringLiteral("lblTitulo"), QRectF(0.0, 1.0, 120.0, 7.0), QStringLiteral("Rastreio de Lote"), Bold.withPointSize(16));
    band.add<LabelElement>(QStringLiteral("lblSubtitulo"), QRectF(164.3, 2.5, 120.0, TextHeight),
                           QStringLiteral("Clientes que receberam os lotes"), Plain.withItalic().withAlignment(Qt::AlignRight));
    addFullWidthLine(band, QStringLiteral("lnTitulo"), 9.0);
    const TextStyle italic = Plain.withItalic();
    band.add<LabelElement>(QStringLiteral("lblEmpresa"), QRectF(0.0, 10.0, 19.0, TextHeight), QStringLiteral("Empresa:"),
                           italic.withAlignment(Qt::AlignRight));
    // Created with empty text, as is "txtCriterios" below; the layout only reserves the place and
    // the style for them.
    band.add<LabelElement>(QStringLiteral("txtEmpresa"), QRectF(20.5, 10.0, 180.0, TextHeight), QString(), Plain);
    band.add<LabelElement>(QStringLiteral("lblCriterios"), QRectF(0.0, 14.0, 19.0, TextHeight), text("Critérios:"),
                           italic.withAlignment(Qt::AlignRight));
    band.add<LabelElement>(QStringLiteral("txtCriterios"), QRectF(20.5, 14.0, 263.0, TextHeight), QString(), Plain);
    band.add<LabelElement>(QStringLiteral("lblEmissaoCabecalho"), QRectF(210.0, 10.0, 40.0, TextHeight), text("Emissão:"),
                           italic.withAlignment(Qt::AlignRight));
    band.add<SystemVariableElement>(QStringLiteral("sysDataHoraCabecalho"), QRectF(251.3, 10.0, 33.0, TextHeight),
                                    SystemVariableElement::Variable::PrintDateTime, Plain);
    band.add<LabelElement>(QStringLiteral("lblLegenda"), QRectF(164.3, 18.5, 120.0, TextHeight),
                           expiryMark() + QStringLiteral(" dentro da validade"), italic.withAlignment(Qt::AlignRight));
    addFullWidthLine(band, QStringLiteral("lnCabecalho"), 22.7, 1.3, LineElement::Edge::Bottom);
}

// Customer data takes two rows, at 1.0 and 5.2, above the column headings at 11.3. The lower rule
// ends at 16.7, within the band height of 17.0 set in build().
void LotTraceLayout::buildCustomerHeader(Band &band)
{
    band.add<LabelElement>(QStringLiteral("lblCliente"), QRectF(0.0, 1.0, 17.0, TextHeight), QStringLiteral("Cliente"),
                           Bold.withAlignment(Qt::AlignRight));
    band.add<DataTextElement>(QStringLiteral("txtCODIGO_CLIENTE"), QRectF(18.5, 1.0, 14.0, TextHeight),
                              QStringLiteral("CODIGO_CLIENTE"), Bold);
    // Code and name are added directly rather than through addField(), which prints values in
    // plain type; they follow the same "txt" plus field naming.
    band.add<DataTextElement>(QStringLiteral("txtRAZAO_SOCIAL"), QRectF(33.0, 1.0, 110.0, TextHeight),
                              QStringLiteral("RAZAO_SOCIAL"), Bold);
    addField(band, "CNPJ", "CLIENTE_CNPJ", 165.0, 166.5, 38.0, 1.0);
    addField(band, "Inscrição Estadual", "CLIENTE_IE_RG", 240.0, 241.5, 42.0, 1.0);
    addField(band, "Endereço", "CLIENTE_ENDERECO", 17.0, 18.5, 100.0, 5.2);
    addField(band, "Número", "CLIENTE_NUMERO", 132.0, 133.5, 20.0, 5.2);
    addField(band, "CEP", "CLIENTE_CEP", 165.0, 166.5, 20.0, 5.2);
    addField(band, "Cidade", "CLIENTE_CIDADE", 205.0, 206.5, 55.0, 5.2);
    addField(band, "UF", "CLIENTE_UF", 272.0, 273.5, 10.0, 5.2);
    addFullWidthLine(band, QStringLiteral("lnCliente"), 10.0);
    for (const Column &column : Columns) {
        band.add<LabelElement>(QStringLiteral("lblCol") + text(column.heading), QRectF(column.left, 11.3, column.width, TextHeight),
                               text(column.heading), Bold.withAlignment(column.alignment));
    }
    addFullWidthLine(band, QStringLiteral("lnColunas"), 15.2, 1.5, LineElement::Edge::Bottom);
}

// Adds one element per entry of Columns, so a new column needs only a new entry there, provided it
// fits between its neighbours.
void LotTraceLayout::buildDetail(Band &band)
{
    for (const Column &column : Columns) {
        const QRectF box(column.left, 0.3, column.width, TextHeight);
        const TextStyle style = Plain.withAlignment(column.alignment);
        // The mark is a fixed label, not data: the layout places it in the detail band without a
        // condition.
        if (!column.field) {
            band.add<LabelElement>(QStringLiteral("lblValidade"), box, expiryMark(), style);
            continue;
        }
        band.add<DataTextElement>(QStringLiteral("txt") + text(column.field), box, text(column.field), style,
                                  text(column.format));
    }
}

// `suffix` goes into each element name, which keeps the customer and the overall totals apart:
// "sumNotasCliente" and "sumNotasGeral". A null `resetGroup` means overall totals, which also show
// the number of customers.
void LotTraceLayout::buildTotals(Band &band, const QString &suffix, const QString &caption, const Group *resetGroup)
{
    addFullWidthLine(band, QStringLiteral("lnTotal") + suffix, 0.0);
    band.add<LabelElement>(QStringLiteral("lblTotal") + suffix, QRectF(0.0, 0.8, 28.0, TextHeight), caption,
                           Bold.withAlignment(Qt::AlignRight));
    double left = 30.0;
    if (!resetGroup) {
        band.add<LabelElement>(QStringLiteral("lblClientes") + suffix, QRectF(left, 0.8, 16.0, TextHeight),
                               QStringLiteral("Clientes:"), Plain);
        band.add<SumElement>(QStringLiteral("sumClientes") + suffix, QRectF(left + 16.0, 0.8, 12.0, TextHeight),
                             LotTraceRows::NewCustomer, Bold, WholeFormat, resetGroup);
        // Makes room for the customer count: the "Notas:" caption moves from 30 to 62 and its
        // number from 42 to 74.
        left += 32.0;
    }
    band.add<LabelElement>(QStringLiteral("lblNotas") + suffix, QRectF(left, 0.8, 12.0, TextHeight), QStringLiteral("Notas:"),
                           Plain);
    band.add<SumElement>(QStringLiteral("sumNotas") + suffix, QRectF(left + 12.0, 0.8, 12.0, TextHeight),
                         LotTraceRows::NewInvoice, Bold, WholeFormat, resetGroup);
    // `right` is the right edge of the matching column, its left plus its width in Columns: 224.5
    // + 13.0 = 237.5 for QUANTIDADE. Moving or resizing a column means changing this value too, or
    // the total no longer stands under its figures.
    struct Sum { const char *field; double right; const QString &format; };
    const Sum sums[] = {
        {"QUANTIDADE", 237.5, WholeFormat},
        {"PESO_LIQUIDO", 260.5, WeightFormat},
        {"PESO_BRUTO", 283.5, WeightFormat},
    };
    // The boxes are 22 wide, wider than the QUANTIDADE column, which leaves room for larger
    // totals; right alignment keeps the digits in line.
    for (const Sum &sum : sums) {
        band.add<SumElement>(QStringLiteral("sum") + text(sum.field) + suffix, QRectF(sum.right - 22.0, 0.8, 22.0, TextHeight),
                             text(sum.field), Bold.withAlignment(Qt::AlignRight), sum.format, resetGroup);
    }
}

void LotTraceLayout::buildPageFooter(Band &band)
{
    addFullWidthLine(band, QStringLiteral("lnRodape"), 0.0);
    band.add<LabelElement>(QStringLiteral("lblFornecedor"), QRectF(0.0, 1.6, 50.0, TextHeight), QStringLiteral("R209 Sistemas"), Plain);
    // Also starts empty. Its box is centred at 142, about the middle of the 284.3 width.
    band.add<LabelElement>(QStringLiteral("txtNomeUsuario"), QRectF(102.0, 1.6, 80.0, TextHeight), QString(),
                           Plain.withAlignment(Qt::AlignHCenter));
    band.add<LabelElement>(QStringLiteral("lblPagina"), QRectF(262.0, 1.6, 9.0, TextHeight), QStringLiteral("Pag.:"), Plain);
    band.add<SystemVariableElement>(QStringLiteral("sysPagina"), QRectF(271.3, 1.6, 12.0, TextHeight),
                                    SystemVariableElement::Variable::PageNumber, Plain);
}

} // namespace r209
