#include "reports/r209/R209Query.h"

#include "session/Error.h"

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

MemoryDataSet R209Query::open(DatabaseConnection &, const R209Parameters &)
{
    throw Error(QStringLiteral("Consulta do relatório ainda não disponível."));
}

} // namespace r209
