/*
 * Describes the trace as an export table: sheet names, a caption and format for each query column,
 * the fields to sum and the levels of totals. The layout is built once, on first use, and shared
 * by later callers.
 */
#include "reports/lottrace/LotTraceTable.h"

#include "reports/lottrace/LotTraceQuery.h"
#include "rowtables/CellFormats.h"

namespace r209 {

namespace {

const QString &Whole = exports::CellFormats::Whole;
const QString &Weight = exports::CellFormats::Weight;
const QString &Day = exports::CellFormats::Day;
const QString &Code = exports::CellFormats::Code;

// Fields come from the query and captions from the list below, joined by position. A column
// inserted into LotTraceQuery::columns() needs its pair at the same place here, or each caption
// after it would head the wrong data. An empty format leaves the column without one of the cell
// formats above.
exports::TableLayout build()
{
    exports::TableLayout table;
    table.sheetName = QStringLiteral("Rastreio");
    table.totalsSheetName = QStringLiteral("Totais");
    const QStringList &fields = LotTraceQuery::columnNames();
    // Captions and formats in the order of the query's columns.
    const QList<QPair<QString, QString>> columns{
        {QStringLiteral("Cliente"), Code},
        {QStringLiteral("Razão Social"), QString()},
        {QStringLiteral("CNPJ"), QString()},
        {QStringLiteral("Inscrição Estadual"), QString()},
        {QStringLiteral("CEP"), QString()},
        {QStringLiteral("Endereço"), QString()},
        {QStringLiteral("Número"), QString()},
        {QStringLiteral("Cidade"), QString()},
        {QStringLiteral("UF"), QString()},
        {QStringLiteral("Faturamento"), Day},
        {QStringLiteral("Pedido"), Code},
        {QStringLiteral("Romaneio"), Code},
        {QStringLiteral("Documento"), Code},
        {QStringLiteral("Emissão"), Day},
        {QStringLiteral("Saída"), Day},
        {QStringLiteral("Entrega"), Day},
        {QStringLiteral("Placa"), QString()},
        {QStringLiteral("SIF"), QString()},
        {QStringLiteral("Produto"), Code},
        {QStringLiteral("Descrição"), QString()},
        {QStringLiteral("Data Abate"), Day},
        {QStringLiteral("Validade"), Day},
        {QStringLiteral("Prod./Embalagem"), Day},
        {QStringLiteral("Rastreabilidade"), QString()},
        {QStringLiteral("Volumes"), Whole},
        {QStringLiteral("Peso Líquido"), Weight},
        {QStringLiteral("Peso Bruto"), Weight},
        {QStringLiteral("Dentro da Validade"), QString()},
    };
    table.columns = exports::TableLayout::columnsOf(fields, columns);
    // The customer total is keyed on the customer code, not the name, so two customers with the
    // same name keep separate totals. It relies on the query's order, which keeps a customer's
    // lines together.
    table.totalLevels = {{QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("Total Cliente")}};
    // Named as the query names them, not by caption; a column renamed there has to be renamed here
    // too.
    table.summedFields = {QStringLiteral("QUANTIDADE"), QStringLiteral("PESO_LIQUIDO"), QStringLiteral("PESO_BRUTO")};
    table.grandTotalCaption = QStringLiteral("Total Geral");
    return table;
}

} // namespace

const exports::TableLayout &LotTraceTable::layout()
{
    // Initialized on the first call, so the query's column names are not needed before then.
    static const exports::TableLayout table = build();
    return table;
}

QString LotTraceTable::title()
{
    return QStringLiteral("Rastreio de Lotes - Destinatários");
}

} // namespace r209
