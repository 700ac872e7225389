#include "TraceFixture.h"

#include "reports/lottrace/LotTraceQuery.h"
#include "reports/r209/R209Query.h"
#include "session/TGlobal_Library.h"

namespace {

// A lot whose code comes from its quartering records (no slaughter date).
ReportFixture::Lot quartered(int item)
{
    ReportFixture::Lot lot;
    lot.item = item;
    lot.product = 90;
    lot.slaughter = QVariant();
    return lot;
}

} // namespace

TraceFixture::TraceFixture()
{
    // Company 1 (SIF 1234, from the base), 2 (SIF 337: four digits with a
    // leading zero in a dated code, three in a quartered one), 3 (SIF 12045,
    // which does not fit a dated code).
    addCompany(2, 337, 0);
    addCompany(3, 12045, 0);
    addCustomer(11, {QStringLiteral("Mercado Central S.A."), QStringLiteral("11222333000181"), QVariant(), QStringLiteral("J"),
                     QStringLiteral("MG"), QStringLiteral("30110-000"), QStringLiteral("Rua da Bahia"), QStringLiteral("12"),
                     QStringLiteral("Belo Horizonte")});
    addCustomer(12, {QStringLiteral("Churrascaria Fogo Alto"), QStringLiteral("33444555000172"), QVariant(), QStringLiteral("J"),
                     QStringLiteral("PR"), QStringLiteral("80010-000"), QStringLiteral("Rua XV"), QStringLiteral("300"),
                     QStringLiteral("Curitiba")});
    addManifest(51, 2, QStringLiteral("DEF4G56"), QVariant());
    addManifest(52, 3, QStringLiteral("GHI7J89"), QVariant());

    // Order 100 (base: customer 10, billed 2024-03-05, product 101).
    Lot lot;                                   // 1234010324øøøø, SIF 1234
    addLot(lot);
    lot.sif = QStringLiteral("76");            // the same code, a partner SIF
    addLot(lot);
    Lot stored;                                // a stored code
    stored.productionTableCode = QStringLiteral("L050324-01");
    addLot(stored);

    // Order 101: customer 11, billed 2024-04-10, product 102.
    addOrder(101, 1, 50, QStringLiteral("2024-04-10 00:00:00"), 11);
    addInvoice(2, 101, 9002);
    addItem(1010, 101, 2);
    Lot april;                                 // 1234010324øøøø
    april.item = 1010;
    april.product = 2;
    april.expiry = QStringLiteral("2024-04-20 00:00:00");
    april.production = QStringLiteral("2024-03-03 00:00:00");
    addLot(april);

    // Order 102: customer 10, billed 2024-02-01.
    addOrder(102, 1, 50, QStringLiteral("2024-02-01 00:00:00"));
    addInvoice(3, 102, 9003);
    addItem(1020, 102, 1);
    Lot january;                               // 1234150124øøøø
    january.item = 1020;
    january.slaughter = QStringLiteral("2024-01-15 00:00:00");
    january.expiry = QStringLiteral("2024-04-15 00:00:00");
    january.production = QStringLiteral("2024-01-16 00:00:00");
    addLot(january);
    Lot lookalike = january;                   // a stored text of the form of a day's code
    lookalike.production = QStringLiteral("2024-01-17 00:00:00");
    lookalike.expiry = QStringLiteral("2024-04-19 00:00:00");
    lookalike.productionTableCode = QStringLiteral("1234010324øøøø");
    addLot(lookalike);

    // Order 103: customer 12, billed 2023-12-20, quartered lots.
    addOrder(103, 1, 50, QStringLiteral("2023-12-20 00:00:00"), 12);
    addInvoice(4, 103, 9004);
    addItem(1030, 103, 90);
    addQuartering(addLot(quartered(1030)), true, QStringLiteral("2023-12-18 06:30:00"));  // 1234181223øøøø
    addQuartering(addLot(quartered(1030)), false, QStringLiteral("2023-12-18 06:30:00")); // -

    // Order 104: without invoice, so R209 leaves it out.
    addOrder(104, 1, 50, QStringLiteral("2024-03-05 00:00:00"), 12);
    addItem(1040, 104, 1);
    Lot uninvoiced;
    uninvoiced.item = 1040;
    addLot(uninvoiced);

    // Order 200 of company 2: customer 11.
    addOrder(200, 2, 51, QStringLiteral("2024-03-06 00:00:00"), 11);
    addInvoice(5, 200, 9005);
    addItem(2000, 200, 1);
    Lot second;                                // 0337010324øøøø
    second.item = 2000;
    addLot(second);
    addQuartering(addLot(quartered(2000)), true, QStringLiteral("2024-03-01 07:00:00")); // 337010324øøøø

    // Order 300 of company 3: customer 10.
    addOrder(300, 3, 52, QStringLiteral("2024-03-07 00:00:00"));
    addInvoice(6, 300, 9006);
    addItem(3000, 300, 1);
    Lot third;                                 // #####020324øøøø
    third.item = 3000;
    third.slaughter = QStringLiteral("2024-03-02 00:00:00");
    addLot(third);
    addQuartering(addLot(quartered(3000)), true, QStringLiteral("2024-03-02 07:00:00")); // 12045020324øøøø
}

r209::MemoryDataSet TraceFixture::trace(const r209::LotTraceCriteria &criteria)
{
    r209::TGlobal_Library library;
    logOn(library);
    library.SetEmpresa(criteria.company);
    return r209::LotTraceQuery::open(library.DBXConnection(), criteria);
}

r209::LotTraceCriteria TraceFixture::codes(const QStringList &codes, int company)
{
    r209::LotTraceCriteria criteria;
    criteria.company = company;
    criteria.codes = codes;
    criteria.today = QDate(2024, 4, 20);
    return criteria;
}

r209::MemoryDataSet TraceFixture::wholeHistory(int company)
{
    r209::R209Parameters parameters;
    parameters.codigoEmpresa = company;
    parameters.dataInicial = QDate(1900, 1, 1);
    parameters.dataFinal = QDate(2199, 12, 31);
    return report(parameters);
}

QStringList TraceFixture::sharedColumns()
{
    QStringList shared;
    for (const QString &column : r209::R209Query::columnNames()) {
        if (r209::LotTraceQuery::columnNames().contains(column))
            shared.append(column);
    }
    return shared;
}
