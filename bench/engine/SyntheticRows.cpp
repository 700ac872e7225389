/*
 * Builds an in-memory table of made-up shipment rows through nested loops: orders, then SIFs,
 * products and numbered rows. One seeded generator supplies the random choices, so the order of
 * the draws is part of the result. While the rows are appended, the lot entries they stand for are
 * added up for the caller. A last pass can replace one product's description with a long text.
 */
#include "SyntheticRows.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace {

const char *const Cuts[] = {
    "CONTRAFILE BOVINO RESFRIADO",
    "PICANHA BOVINA RESFRIADA EMBALADA A VACUO",
    "ALCATRA COMPLETA COM MAMINHA CONGELADA",
    "TRASEIRO BOVINO COM OSSO RESFRIADO PARA EXPORTACAO EM CAIXAS DE PAPELAO",
    "FRALDINHA BOVINA",
    "COSTELA BOVINA JANELA CONGELADA",
    "CUPIM BOVINO RESFRIADO",
    "ACEM BOVINO SEM OSSO",
    "MUSCULO DIANTEIRO BOVINO CONGELADO",
    "FIGADO BOVINO CONGELADO",
};

} // namespace

// `lotEntries` must point to a variable: it is reset and added to without a null check. With no
// orders the table keeps its columns and has no rows.
r209::test::TableRowSource syntheticRows(const SyntheticShape &shape, qsizetype *lotEntries)
{
    // The append below supplies its values by position, so a column added or moved here needs the
    // same change there.
    r209::test::TableRowSource table({QStringLiteral("SEQUENCIAL_PEDIDO"), QStringLiteral("SEQUENCIAL_ROMANEIO"), QStringLiteral("NOTA_SAIDA"),
               QStringLiteral("DATA_EMISSAO"),      QStringLiteral("DATA_SAIDA"),          QStringLiteral("DATA_ENTREGA"),
               QStringLiteral("CLIENTE_CNPJ"),      QStringLiteral("CLIENTE_IE_RG"),       QStringLiteral("CLIENTE_DESCRICAO"),
               QStringLiteral("PLACA_VEICULO"),     QStringLiteral("CODIGO_SIF"),          QStringLiteral("CODIGO_PRODUTO"),
               QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("DATA_ABATE"),          QStringLiteral("DATA_VALIDADE"),
               QStringLiteral("DATA_PRODUCAO"),     QStringLiteral("RASTREABILIDADE"),     QStringLiteral("QUANTIDADE"),
               QStringLiteral("PESO_LIQUIDO"),      QStringLiteral("PESO_BRUTO"),          QStringLiteral("QUEBRA_PRODUTO")});
    *lotEntries = 0;
    // An added, removed or reordered draw shifts the ones after it, and the same seed then gives
    // different rows.
    QRandomGenerator random(shape.seed);
    const QDate monthStart(2024, 3, 1);
    // The average per order: 1.5 SIFs x 4 products x 3 rows = 18, as the upper bounds of the draws
    // are exclusive.
    table.reserve(qsizetype(shape.orders) * 18);
    for (int order = 1; order <= shape.orders; ++order) {
        const double orderNumber = 100000 + order;
        // Dividing by orders + 1 keeps the last order inside March: of 3,000 orders, the first
        // gets offset 0 and the last 93000 / 3001 = 30, the 31st.
        const QDate billed = monthStart.addDays(order * 31 / (shape.orders + 1));
        const QDateTime issued(billed, QTime(0, 0));
        const QString customer = QStringLiteral("%1 - CLIENTE DISTRIBUIDOR DE CARNES %1 LTDA\rCEP: 01310-100, AV PAULISTA, %2 - SAO PAULOSP")
                                     .arg(random.bounded(1000, 9999)).arg(order);
        const QString cnpj = QStringLiteral("%1.%2.%3/0001-%4").arg(random.bounded(10, 99)).arg(random.bounded(100, 999))
                                 .arg(random.bounded(100, 999)).arg(random.bounded(10, 99));
        const int sifs = random.bounded(1, 3);
        for (int s = 0; s < sifs; ++s) {
            const QString sif = QString::number(1200 + s * 37);
            const int products = random.bounded(2, 7);
            for (int p = 0; p < products; ++p) {
                const int cut = random.bounded(int(std::size(Cuts)));
                // The last digit is `p` (0 to 5), so products of one SIF differ in code even when
                // they draw the same cut: cut 3 at p 2 gives 1032.
                const double product = 1000 + cut * 10 + p;
                const int rows = random.bounded(1, 6);
                for (int r = 1; r <= rows; ++r) {
                    const int lots = random.bounded(1, 4);
                    *lotEntries += lots;
                    const QDate slaughter = billed.addDays(-random.bounded(2, 12));
                    const double quantity = lots * random.bounded(10, 60);
                    // 3 lots of 20 make quantity 60; at 25.5 each, net is 1530 and gross 1530 + 51
                    // = 1581.
                    const double net = quantity * (18.0 + random.bounded(2000) / 100.0);
                    const double gross = net + quantity * 0.85;
                    table.append(QVariantList() << orderNumber << 7000.0 + order / 4 << 500000.0 + order << issued << issued
                             << QDateTime(billed.addDays(2), QTime(0, 0)) << cnpj << QStringLiteral("123.456.789.110") << customer
                             << QStringLiteral("ABC%1D%2").arg(order % 10).arg(order % 97, 2, 10, QLatin1Char('0')) << sif << product
                             << QString::fromLatin1(Cuts[cut]) << QDateTime(slaughter, QTime(0, 0))
                             << QDateTime(slaughter.addDays(120), QTime(0, 0)) << QDateTime(slaughter.addDays(1), QTime(0, 0))
                             << sif + slaughter.toString(QStringLiteral("ddMMyy")) + QStringLiteral("øøøø") << quantity << net
                             << gross << double(r));
                }
            }
        }
    }
    if (shape.longDescription > 0 && table.rowCount() > 0) {
        const int code = table.indexOf(QStringLiteral("CODIGO_PRODUTO"));
        const int description = table.indexOf(QStringLiteral("DESCRICAO_PRODUTO"));
        const QString words = QStringLiteral("PICANHA BOVINA RESFRIADA EMBALADA A VACUO ");
        // One repeat more than the division gives is enough to cut from: 100 characters take 3
        // repeats of 42, cut from 126.
        const QString text = words.repeated(shape.longDescription / words.size() + 1).left(shape.longDescription);
        const QVariant product = table.value(0, code);
        // The code is compared over the whole table, since other orders can carry the same
        // product.
        for (qsizetype row = 0; row < table.rowCount(); ++row) {
            if (table.value(row, code) == product)
                table.setValue(row, description, text);
        }
    }
    return table;
}
