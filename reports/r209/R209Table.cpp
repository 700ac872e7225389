/*
 * Describes the R209 rows as an export table: captions, cell formats, total levels and summed
 * fields, paired with the query's column names. The description is built on the first call of
 * layout() and shared from then on, while fileBaseName() works from the dates alone.
 */
#include "reports/r209/R209Table.h"

#include "reports/r209/R209Query.h"
#include "rowtables/CellFormats.h"

namespace r209 {

namespace {

const QString &Whole = exports::CellFormats::Whole;
const QString &Weight = exports::CellFormats::Weight;
const QString &Day = exports::CellFormats::Day;
const QString &Code = exports::CellFormats::Code;

exports::TableLayout build()
{
    exports::TableLayout table;
    table.sheetName = QStringLiteral("R209");
    table.totalsSheetName = QStringLiteral("Totais");
    // Names come from the query and captions from the list below, matched by position. A column
    // added, removed or moved in the query needs the same change here, or captions and formats
    // shift onto the wrong fields.
    const QStringList &fields = R209Query::columnNames();
    // Captions and formats in the order of the query's columns.
    const QList<QPair<QString, QString>> columns{
        {QStringLiteral("Pedido"), Code},
        {QStringLiteral("Romaneio"), Code},
        {QStringLiteral("Documento"), Code},
        {QStringLiteral("Emissão"), Day},
        {QStringLiteral("Saída"), Day},
        {QStringLiteral("Entrega"), Day},
        {QStringLiteral("CNPJ"), QString()},
        {QStringLiteral("Inscrição Estadual"), QString()},
        {QStringLiteral("Cliente"), QString()},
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
        {QStringLiteral("Linha do Produto"), Code},
    };
    table.columns = exports::TableLayout::columnsOf(fields, columns);
    // Listed from the outermost level to the innermost, with the same fields and captions as the
    // report's group totals.
    table.totalLevels = {
        {QStringLiteral("SEQUENCIAL_PEDIDO"), QStringLiteral("Total Pedido")},
        {QStringLiteral("CODIGO_SIF"), QStringLiteral("Total SIF")},
        {QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Total Produto")},
    };
    table.summedFields = {QStringLiteral("QUANTIDADE"), QStringLiteral("PESO_LIQUIDO"), QStringLiteral("PESO_BRUTO")};
    table.grandTotalCaption = QStringLiteral("Total Geral");
    return table;
}

} // namespace

const exports::TableLayout &R209Table::layout()
{
    // Initialised once, even with concurrent first calls, and kept until the program ends, so
    // callers may hold the reference.
    static const exports::TableLayout table = build();
    return table;
}

QString R209Table::fileBaseName(const QDate &from, const QDate &to)
{
    // Hyphens, because a slash can't be part of a file name.
    const QString format = QStringLiteral("dd-MM-yyyy");
    return QStringLiteral("R209 %1 a %2").arg(from.toString(format), to.toString(format));
}

} // namespace r209
