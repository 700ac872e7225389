/*
 * Runs the report query and fixes the shape of its result. open() assembles the statement for the
 * connection's dialect, binds the parameters and reads the rows into a data set, passing the
 * column types along. The names and the types are both derived from the one list in columns(), so
 * they cannot drift apart.
 */
#include "reports/r209/R209Query.h"
#include "reports/r209/R209Statements.h"

#include "session/DatabaseConnection.h"
#include "base/DateTimeValue.h"
#include "session/SqlCatalog.h"
#include "session/SessionTransaction.h"

namespace r209 {

const QList<ResultColumn> &R209Query::columns()
{
    const QMetaType number(QMetaType::Double);
    const QMetaType stamp(QMetaType::QDateTime);
    const QMetaType text(QMetaType::QString);
    // open() hands over the types as a bare list without names, so the order here must match the
    // select list of r209_relatorio. A new column has to be added at the same position in both.
    static const QList<ResultColumn> columns{
        {QStringLiteral("SEQUENCIAL_PEDIDO"), number},
        {QStringLiteral("SEQUENCIAL_ROMANEIO"), number},
        {QStringLiteral("NOTA_SAIDA"), number},
        {QStringLiteral("DATA_EMISSAO"), stamp},
        {QStringLiteral("DATA_SAIDA"), stamp},
        {QStringLiteral("DATA_ENTREGA"), stamp},
        {QStringLiteral("CLIENTE_CNPJ"), text},
        {QStringLiteral("CLIENTE_IE_RG"), text},
        {QStringLiteral("CLIENTE_DESCRICAO"), text},
        {QStringLiteral("PLACA_VEICULO"), text},
        {QStringLiteral("CODIGO_SIF"), text},
        {QStringLiteral("CODIGO_PRODUTO"), number},
        {QStringLiteral("DESCRICAO_PRODUTO"), text},
        {QStringLiteral("DATA_ABATE"), stamp},
        {QStringLiteral("DATA_VALIDADE"), stamp},
        {QStringLiteral("DATA_PRODUCAO"), stamp},
        {QStringLiteral("RASTREABILIDADE"), text},
        {QStringLiteral("QUANTIDADE"), number},
        {QStringLiteral("PESO_LIQUIDO"), number},
        {QStringLiteral("PESO_BRUTO"), number},
        // The 64-bit integer SQLite gives, on every driver (the PostgreSQL
        // driver would hand bigint over as unsigned).
        {QStringLiteral("QUEBRA_PRODUTO"), QMetaType(QMetaType::LongLong)},
    };
    return columns;
}

const QStringList &R209Query::columnNames()
{
    static const QStringList names = ResultColumn::names(columns());
    return names;
}

namespace {

// Dates compare as the database's text; a bound QDate would not match it.
QVariant dayText(const QDate &day)
{
    // An invalid date becomes a null of string type, so the parameter is still bound and keeps the
    // same type as a filled one.
    return day.isValid() ? QVariant(DateTimeValue::toDatabaseText(day)) : QVariant(QMetaType(QMetaType::QString));
}

} // namespace

QList<StatementBinding> R209Query::bindings(const R209Parameters &parameters)
{
    // A manifest or order of 0 goes through as the number 0, not as null; the statement must read
    // it as no filter.
    return {
        {QStringLiteral(":CODIGO_EMPRESA"), parameters.codigoEmpresa},
        {QStringLiteral(":DATA_INICIAL"), dayText(parameters.dataInicial)},
        {QStringLiteral(":DATA_FINAL"), dayText(parameters.dataFinal)},
        {QStringLiteral(":SEQUENCIAL_PEDIDO"), parameters.sequencialPedido},
        {QStringLiteral(":SEQUENCIAL_ROMANEIO"), parameters.sequencialRomaneio},
    };
}

MemoryDataSet R209Query::open(DatabaseConnection &connection, const R209Parameters &parameters)
{
    const QString text = SqlCatalog::assembled({R209Statements::Folder}, connection.dialect(), QStringLiteral("r209_relatorio"));
    // The types are the same for every call and are built once; the text and the bindings are made
    // anew because they depend on the connection and the parameters.
    static const QList<QMetaType> types = ResultColumn::types(columns());
    return SessionTransaction::read(connection, text, bindings(parameters), types);
}

} // namespace r209
