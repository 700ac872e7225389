#include "reports/r209/R209Query.h"
#include "reports/r209/R209Statements.h"

#include "session/DatabaseConnection.h"
#include "base/DateTimeValue.h"
#include "base/Error.h"
#include "session/SqlCatalog.h"
#include "session/SessionTransaction.h"

#include <QDateTime>

namespace r209 {

const QStringList &R209Query::columnNames()
{
    static const QStringList names{
        QStringLiteral("SEQUENCIAL_PEDIDO"), QStringLiteral("SEQUENCIAL_ROMANEIO"), QStringLiteral("NOTA_SAIDA"),
        QStringLiteral("DATA_EMISSAO"),      QStringLiteral("DATA_SAIDA"),          QStringLiteral("DATA_ENTREGA"),
        QStringLiteral("CLIENTE_CNPJ"),      QStringLiteral("CLIENTE_IE_RG"),       QStringLiteral("CLIENTE_DESCRICAO"),
        QStringLiteral("PLACA_VEICULO"),     QStringLiteral("CODIGO_SIF"),          QStringLiteral("CODIGO_PRODUTO"),
        QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("DATA_ABATE"),          QStringLiteral("DATA_VALIDADE"),
        QStringLiteral("DATA_PRODUCAO"),     QStringLiteral("RASTREABILIDADE"),     QStringLiteral("QUANTIDADE"),
        QStringLiteral("PESO_LIQUIDO"),      QStringLiteral("PESO_BRUTO"),          QStringLiteral("QUEBRA_PRODUTO"),
    };
    return names;
}

namespace {

// The types the report pipeline declares for the columns, by position;
// QUEBRA_PRODUTO is the 64-bit integer SQLite gives, on every driver (the
// PostgreSQL driver would hand bigint over as unsigned).
const QList<QMetaType> &declaredTypes()
{
    const QMetaType number(QMetaType::Double);
    const QMetaType stamp(QMetaType::QDateTime);
    const QMetaType text(QMetaType::QString);
    static const QList<QMetaType> types{
        number, number, number, stamp,  stamp,  stamp,  text,   text,   text, text, text,
        number, text,   stamp,  stamp,  stamp,  text,   number, number, number, QMetaType(QMetaType::LongLong),
    };
    return types;
}

// Dates compare as the database's text; a bound QDate would not match it.
QVariant dayText(const QDate &day)
{
    return day.isValid() ? QVariant(DateTimeValue::toDatabaseText(day)) : QVariant(QMetaType(QMetaType::QString));
}

} // namespace

MemoryDataSet R209Query::open(DatabaseConnection &connection, const R209Parameters &parameters)
{
    const QString text = SqlCatalog::assembled({R209Statements::Folder}, connection.dialect(), QStringLiteral("r209_relatorio"));
    const QList<StatementBinding> bindings{
        {QStringLiteral(":CODIGO_EMPRESA"), parameters.codigoEmpresa},
        {QStringLiteral(":DATA_INICIAL"), dayText(parameters.dataInicial)},
        {QStringLiteral(":DATA_FINAL"), dayText(parameters.dataFinal)},
        {QStringLiteral(":SEQUENCIAL_PEDIDO"), parameters.sequencialPedido},
        {QStringLiteral(":SEQUENCIAL_ROMANEIO"), parameters.sequencialRomaneio},
    };
    return SessionTransaction::read(connection, text, bindings, declaredTypes());
}

} // namespace r209
