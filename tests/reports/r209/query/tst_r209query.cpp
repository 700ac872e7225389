// The report query through the library: R209Query::open on a session set up
// as a host sets it up, against small databases that each hold one case.

#include "ReportFixture.h"

#include "reports/r209/R209Query.h"
#include "base/Error.h"

#include <QSqlQuery>
#include <QtTest>

using Lot = ReportFixture::Lot;

// Registers the parameters as a metatype so that QTest::addColumn and QFETCH can carry them in a
// test table. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(r209::R209Parameters)

namespace {

// Zero for the manifest or the order means no filter on it, which the first row of filters_data
// relies on. The two bounds are plain dates without a time, so what happens at the edges of the
// period is left to the query and checked by filters.
r209::R209Parameters parameters(double company, QDate from, QDate to, double manifest = 0, double order = 0)
{
    r209::R209Parameters p;
    p.codigoEmpresa = company;
    p.dataInicial = from;
    p.dataFinal = to;
    p.sequencialRomaneio = manifest;
    p.sequencialPedido = order;
    return p;
}

// An order of company `company` with one item of product 1 and one lot.
void addShippedOrder(ReportFixture &db, int order, int company, const QVariant &manifest, const QString &billed,
                     bool invoiced = true)
{
    // The manifest is bound as a variant, so a null one can be stored, and the billing stamp is
    // free text that may carry a time of day. The customer is fixed to 10, the one whose text
    // wholeRow expects.
    db.exec(QStringLiteral("INSERT INTO zovek_ven.pedido(sequencial_pedido, codigo_empresa, codigo_cliente, "
                           "sequencial_romaneio, data_faturamento) VALUES (?, ?, 10, ?, ?)"),
            {order, company, manifest, billed});
    // Keys are derived from the order number: order 101 gets invoice 101 with number 5101, and
    // item 1010. Two different orders therefore cannot clash, and the fixture's own item 1000
    // stays untouched as long as order 100 is not passed here.
    if (invoiced)
        db.addInvoice(order, order, 5000 + order);
    db.addItem(order * 10, order, 1);
    // Apart from its item the lot keeps the fixture's defaults, so the orders made here differ in
    // nothing but what the caller passes, and a missing order can be put down to that.
    Lot lot;
    lot.item = order * 10;
    db.addLot(lot);
}

// Turns a braced list into one QVariant per element, whatever the element types. A list such as
// {QVariant()} becomes a list holding one null, not an empty list; sums depends on this because it
// adds one lot per element.
QVariantList variants(std::initializer_list<QVariant> values)
{
    return QVariantList(values);
}

} // namespace

// Each test builds a fresh ReportFixture, which already holds order 100 of company 1 on manifest
// 50, with invoice 9001, customer 10 and item 1000 of product 1, but no lot. A test changes what
// its case needs, adds at least one lot, runs the report through the fixture and compares chosen
// columns as text, joined by "|" with "~" for null. A slot ending in _data fills the table for the
// slot of the same name.
class TestR209Query : public QObject
{
    Q_OBJECT

private slots:
    // Every case runs on the embedded database and on the server.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    // QtTest calls this before each data row, so the backend of the current global row is chosen
    // before the test body constructs its ReportFixture. A fixture made earlier would not follow
    // that choice.
    void init() { FixtureDatabase::takeBackendOfGlobalRow(); }

    void resultColumns();
    void wholeRow();
    void filters_data();
    void filters();
    void productChoice_data();
    void productChoice();
    void sums_data();
    void sums();
    void grouping();
    void sifOrder();
    void invoices_data();
    void invoices();
    void quartering_data();
    void quartering();
    void traceabilityCode_data();
    void traceabilityCode();
    void customerText_data();
    void customerText();
    void plate_data();
    void plate();
    void productCodeNotNumber_data();
    void productCodeNotNumber();
    void conservation();
};

void TestR209Query::resultColumns()
{
    ReportFixture db;
    // The fixture's order has no lot of its own. Without this one the report would have no row,
    // and the value read from row 0 at the end would not exist.
    db.addLot({});
    const r209::MemoryDataSet data = db.report(ReportFixture::march5());
    QStringList names;
    for (const auto &field : data.fields())
        names.append(field.name);
    QCOMPARE(names, r209::R209Query::columnNames());

    // CODIGO_PRODUTO must come out as a number although the product table can hold text such as
    // "10A"; productCodeNotNumber covers that case. CODIGO_SIF stands in neither list, so it has
    // to be text, which is also what sifOrder builds on.
    const QString numbers = QStringLiteral("SEQUENCIAL_PEDIDO SEQUENCIAL_ROMANEIO NOTA_SAIDA CODIGO_PRODUTO QUANTIDADE "
                                           "PESO_LIQUIDO PESO_BRUTO");
    const QString stamps = QStringLiteral("DATA_EMISSAO DATA_SAIDA DATA_ENTREGA DATA_ABATE DATA_VALIDADE DATA_PRODUCAO");
    // Any column named in neither list is expected to be text, so a column added to the query has
    // to be entered here if it is a number or a stamp. QUEBRA_PRODUTO is exempt from the type
    // check; for it the value counts, and the single row of a group is numbered 1.
    for (const auto &field : data.fields()) {
        if (numbers.split(QLatin1Char(' ')).contains(field.name))
            QCOMPARE(field.type.id(), int(QMetaType::Double));
        else if (stamps.split(QLatin1Char(' ')).contains(field.name))
            QCOMPARE(field.type.id(), int(QMetaType::QDateTime));
        else if (field.name != QStringLiteral("QUEBRA_PRODUTO"))
            QCOMPARE(field.type.id(), int(QMetaType::QString));
    }
    QCOMPARE(data.value(0, QStringLiteral("QUEBRA_PRODUTO")).toInt(), 1);
}

void TestR209Query::wholeRow()
{
    ReportFixture db;
    db.addLot({});
    const r209::MemoryDataSet data = db.report(ReportFixture::march5());
    // One default lot traced through the query: the gross weight is tare 1.5 plus weight 40, so
    // 41.5, and the code is SIF 1234, slaughter date 010324 and the suffix. City and state stand
    // together without a space, and the customer's name ends in a bare carriage return; both
    // belong to the expected text.
    QCOMPARE(ReportFixture::rows(data, r209::R209Query::columnNames()),
             QStringList{QStringLiteral("100|50|9001|2024-03-05 08:00:00|2024-03-05 18:30:00|2024-03-08 00:00:00|"
                                        "12.345.678/0001-95|110.042.490.114|"
                                        "10 - Açougue Boi Gordo Ltda\rCEP: 01310-100, Avenida Paulista, 1000 - São PauloSP|"
                                        "ABC1D23|1234|101|Picanha|2024-03-01 00:00:00|2024-05-30 00:00:00|"
                                        "2024-03-02 00:00:00|1234010324øøøø|2|40|41.5|1")});
}

void TestR209Query::filters_data()
{
    QTest::addColumn<r209::R209Parameters>("given");
    QTest::addColumn<QStringList>("orders");

    const QDate d4(2024, 3, 4), d5(2024, 3, 5), d6(2024, 3, 6);
    // The order columns list what filters creates. Order 100 is billed on 5 March, and a period
    // that starts and ends on that day still finds it, because both bounds are included.
    QTest::newRow("manifest 0 and order 0: every order of the day")
        << parameters(1, d5, d5) << QStringList{QStringLiteral("100")};
    // Both bounds are midnights. Order 101, billed on 6 March at 00:00:00, equals the upper bound
    // and is listed, while order 102, billed that day at 13:45, lies past it. Order 104 is billed
    // earliest but comes last, since rows follow the order number and not the date.
    QTest::newRow("last day at midnight included, later that day not")
        << parameters(1, d4, d6) << QStringList{QStringLiteral("100"), QStringLiteral("101"), QStringLiteral("104")};
    // Order 104 is billed on 4 March at 23:59:59, one second before the lower bound, so moving the
    // first day from the 4th to the 5th drops it.
    QTest::newRow("first bound is midnight of the first day")
        << parameters(1, d5, d6) << QStringList{QStringLiteral("100"), QStringLiteral("101")};
    // Order 102 is also on manifest 50 and is still absent: the manifest filter narrows the period
    // and does not replace it.
    QTest::newRow("one manifest") << parameters(1, d4, d6, 50) << QStringList{QStringLiteral("100"), QStringLiteral("104")};
    QTest::newRow("another manifest") << parameters(1, d4, d6, 51) << QStringList{QStringLiteral("101")};
    QTest::newRow("one order") << parameters(1, d4, d6, 0, 101) << QStringList{QStringLiteral("101")};
    // The two filters are combined with AND. Order 101 exists in the period but travels on
    // manifest 51, so asking for manifest 50 leaves nothing.
    QTest::newRow("manifest and order that disagree") << parameters(1, d4, d6, 50, 101) << QStringList{};
    // Manifest 52 and its order 103 belong to company 2. The company filter holds even when a
    // manifest is named outright.
    QTest::newRow("manifest of another company") << parameters(1, d4, d6, 52) << QStringList{};
    QTest::newRow("another company") << parameters(2, d4, d6) << QStringList{QStringLiteral("103")};
    // Order 108 of company 4 has a manifest, an invoice, a customer and a lot, and is billed on 5
    // March. What sets it apart is the last argument given to addCompany, so a row here would mean
    // the report no longer needs the company's sales parameters.
    QTest::newRow("company without sales parameters") << parameters(4, d4, d6) << QStringList{};
    QTest::newRow("days without billing") << parameters(1, QDate(2024, 3, 7), QDate(2024, 3, 31)) << QStringList{};
}

// Orders 105 (no manifest), 106 (no invoice) and 107 (no customer) fall on
// 5 March too but are never listed.
void TestR209Query::filters()
{
    QFETCH(r209::R209Parameters, given);
    QFETCH(QStringList, orders);

    ReportFixture db;
    // Gives order 100 its lot; the orders added below bring their own. An order without lots would
    // be missing for a reason that none of these cases is about.
    db.addLot({});
    db.addCompany(2, 555, 0);
    db.addCompany(4, 777, 0, false);
    db.addManifest(51, 1, QStringLiteral("AAA1111"), QVariant());
    db.addManifest(52, 2, QStringLiteral("BBB2222"), QVariant());
    db.addManifest(53, 4, QStringLiteral("CCC3333"), QVariant());
    addShippedOrder(db, 101, 1, 51, QStringLiteral("2024-03-06 00:00:00"));
    addShippedOrder(db, 102, 1, 50, QStringLiteral("2024-03-06 13:45:00"));
    addShippedOrder(db, 103, 2, 52, QStringLiteral("2024-03-05 00:00:00"));
    addShippedOrder(db, 104, 1, 50, QStringLiteral("2024-03-04 23:59:59"));
    addShippedOrder(db, 105, 1, QVariant(), QStringLiteral("2024-03-05 00:00:00"));
    addShippedOrder(db, 106, 1, 50, QStringLiteral("2024-03-05 00:00:00"), false);
    addShippedOrder(db, 108, 4, 53, QStringLiteral("2024-03-05 00:00:00"));
    // Written out because addShippedOrder always uses customer 10, while this order needs one that
    // was not created, 99. It still gets an invoice, an item and a lot, so the customer is the one
    // thing it lacks.
    db.exec(QStringLiteral("INSERT INTO zovek_ven.pedido(sequencial_pedido, codigo_empresa, codigo_cliente, "
                           "sequencial_romaneio, data_faturamento) VALUES (107, 1, 99, 50, '2024-03-05 00:00:00')"));
    db.addInvoice(107, 107, 5107);
    db.addItem(1070, 107, 1);
    Lot lot;
    lot.item = 1070;
    db.addLot(lot);

    // The comparison is of ordered lists, so it checks the sequence of the orders as well as which
    // ones are present. A second row for the same order would fail it too.
    QCOMPARE(ReportFixture::rows(db.report(given), {QStringLiteral("SEQUENCIAL_PEDIDO")}), orders);
}

void TestR209Query::productChoice_data()
{
    QTest::addColumn<QVariant>("showShipped");
    QTest::addColumn<QString>("expected");

    // The value 1 is the one setting that selects the shipped product. Null, 0 and 2 give the
    // ordered one, so the choice is a test for 1 and not for "anything but 0".
    QTest::newRow("1: the product shipped") << QVariant(1) << QStringLiteral("102|Contrafilé");
    QTest::newRow("0: the product ordered") << QVariant(0) << QStringLiteral("101|Picanha");
    QTest::newRow("empty: the product ordered") << QVariant() << QStringLiteral("101|Picanha");
    QTest::newRow("2: the product ordered") << QVariant(2) << QStringLiteral("101|Picanha");
}

void TestR209Query::productChoice()
{
    QFETCH(QVariant, showShipped);
    QFETCH(QString, expected);

    ReportFixture db;
    // Company 1 is the company that march5() asks for by default, so its parameter row decides the
    // outcome.
    db.exec(QStringLiteral("UPDATE zovek_ven.parametros SET exibe_prod_expedicao = ? WHERE codigo_empresa = 1"),
            {showShipped});
    Lot lot;
    // Shipped and ordered product now differ, which makes the choice visible. Code and description
    // are checked together, because both have to come from the same product.
    lot.product = 2; // item 1000 ordered product 1
    db.addLot(lot);
    QCOMPARE(ReportFixture::rows(db.report(ReportFixture::march5()),
                                 {QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DESCRICAO_PRODUTO")}),
             QStringList{expected});
}

void TestR209Query::sums_data()
{
    // The three lists run in parallel: position i of each describes lot i, so they must have the
    // same length. The lots keep the default quantity of 2, which makes QUANTIDADE twice the
    // number of lots.
    QTest::addColumn<QVariantList>("tares");
    QTest::addColumn<QVariantList>("weights");
    QTest::addColumn<QVariantList>("standardWeights");
    QTest::addColumn<QString>("expected"); // QUANTIDADE|PESO_LIQUIDO|PESO_BRUTO

    QTest::newRow("gross is tare plus weight") << variants({1.5}) << variants({40.0}) << variants({QVariant()})
                                               << QStringLiteral("2|40|41.5");
    // The standard weight replaces the lot's weight in the gross sum alone: 1.5 + 42.25 = 43.75,
    // while the net weight stays at 40.
    QTest::newRow("gross is tare plus standard real weight")
        << variants({1.5}) << variants({40.0}) << variants({42.25}) << QStringLiteral("2|40|43.75");
    // A null tare makes the lot's gross weight null even though a standard weight is there. With
    // no other lot in the group the sum has nothing to add and is itself null, shown as "~" and
    // not as 0.
    QTest::newRow("empty tare: no gross weight")
        << variants({QVariant()}) << variants({40.0}) << variants({42.0}) << QStringLiteral("2|40|~");
    // Gross weights are formed per lot and then added: 1.5 + 40 = 41.5 and 0.5 + 12.125 = 12.625,
    // together 54.125. The fractions used in this table are exact in binary, so the text
    // comparison meets no rounding.
    QTest::newRow("two lots summed") << variants({1.5, 0.5}) << variants({40.0, 12.125})
                                     << variants({QVariant(), QVariant()}) << QStringLiteral("4|52.125|54.125");
    // The second lot has no gross weight, so PESO_BRUTO is 41.5 from the first alone, while its
    // net weight counts: 40 + 30 = 70. Gross can therefore be lower than net in a row.
    QTest::newRow("empty tare left out of the gross sum")
        << variants({1.5, QVariant()}) << variants({40.0, 30.0}) << variants({QVariant(), QVariant()})
        << QStringLiteral("4|70|41.5");
    // The second lot adds its quantity of 2 and nothing to either weight. A missing weight does
    // not take the lot out of the report.
    QTest::newRow("empty weight left out of the net sum")
        << variants({1.5, QVariant()}) << variants({40.0, QVariant()}) << variants({QVariant(), QVariant()})
        << QStringLiteral("4|40|41.5");
}

void TestR209Query::sums()
{
    QFETCH(QVariantList, tares);
    QFETCH(QVariantList, weights);
    QFETCH(QVariantList, standardWeights);
    QFETCH(QString, expected);

    ReportFixture db;
    // The lots differ in tare and weights, which are not grouping keys, so they fall into one row
    // and the single expected string holds their sums.
    for (int i = 0; i < tares.size(); ++i) {
        Lot lot;
        lot.tare = tares[i];
        lot.weight = weights[i];
        lot.standardWeight = standardWeights[i];
        db.addLot(lot);
    }
    QCOMPARE(ReportFixture::rows(db.report(ReportFixture::march5()),
                                 {QStringLiteral("QUANTIDADE"), QStringLiteral("PESO_LIQUIDO"), QStringLiteral("PESO_BRUTO")}),
             QStringList{expected});
}

// Equal keys collapse; any key that differs makes its own row, numbered
// within its order/SIF/product group; groups follow order, SIF, product.
void TestR209Query::grouping()
{
    ReportFixture db;
    // A second item on order 100, for product 2, so that the order ends up with two product
    // groups.
    db.addItem(1001, 100, 2);
    Lot lot;
    // With quantity 1 per lot, QUANTIDADE shows how many lots went into a row: the first two lots
    // give 2 and a net weight of 80, the two that follow give 1 and 40 each.
    lot.quantity = 1.0;
    db.addLot(lot);
    db.addLot(lot); // same keys: summed with the first
    lot.expiry = QStringLiteral("2024-06-15 00:00:00");
    db.addLot(lot); // another expiry: second row of the group
    // The expiry goes back to the default before the production day changes, so that this lot
    // differs from the first pair in one key alone.
    lot.expiry = QStringLiteral("2024-05-30 00:00:00");
    lot.production = QStringLiteral("2024-03-03 00:00:00");
    db.addLot(lot); // another production day: third row
    // A new Lot starts again from the defaults, so nothing set on the first one carries over to
    // product 2.
    Lot other;
    other.item = 1001;
    other.product = 2;
    other.quantity = 5.0;
    db.addLot(other); // another product: its own group
    // Order 99 is created last and carries the lowest number. It appears first in the result,
    // which shows that the sort goes by order number and not by the sequence of entry.
    db.addOrder(99, 1, 50, QStringLiteral("2024-03-05 00:00:00"));
    db.addInvoice(2, 99, 8999);
    db.addItem(990, 99, 2);
    other.item = 990;
    db.addLot(other); // an earlier order comes first

    // Inside a group the rows are numbered by expiry first and production day second: the lot
    // produced on 3 March was entered after the one expiring in June, yet gets number 2, and the
    // June lot gets 3. The count starts at 1 again for product 2. The expected list needs its own
    // parentheses, since braces do not stop the macro from splitting its arguments at commas.
    QCOMPARE(ReportFixture::rows(db.report(ReportFixture::march5()),
                                 {QStringLiteral("SEQUENCIAL_PEDIDO"), QStringLiteral("CODIGO_PRODUTO"),
                                  QStringLiteral("DATA_VALIDADE"), QStringLiteral("DATA_PRODUCAO"),
                                  QStringLiteral("QUANTIDADE"), QStringLiteral("PESO_LIQUIDO"),
                                  QStringLiteral("QUEBRA_PRODUTO")}),
             (QStringList{
                 QStringLiteral("99|102|2024-05-30 00:00:00|2024-03-02 00:00:00|5|40|1"),
                 QStringLiteral("100|101|2024-05-30 00:00:00|2024-03-02 00:00:00|2|80|1"),
                 QStringLiteral("100|101|2024-05-30 00:00:00|2024-03-03 00:00:00|1|40|2"),
                 QStringLiteral("100|101|2024-06-15 00:00:00|2024-03-02 00:00:00|1|40|3"),
                 QStringLiteral("100|102|2024-05-30 00:00:00|2024-03-02 00:00:00|5|40|1"),
             }));
}

// The SIF is text: "1234" before "76"; a lot without any SIF sorts last,
// as nulls do in Oracle's ascending order.
void TestR209Query::sifOrder()
{
    ReportFixture db;
    // The company has no SIF, so a lot without one has nothing to fall back on and its CODIGO_SIF
    // stays null. With a company SIF, that lot would take it, as traceabilityCode shows.
    db.addCompany(3, QVariant(), 0);
    db.addManifest(60, 3, QStringLiteral("DDD4444"), QVariant());
    db.addOrder(300, 3, 60, QStringLiteral("2024-03-05 00:00:00"));
    db.addInvoice(3, 300, 7000);
    db.addItem(3000, 300, 1);
    // The two lots with "76" are entered apart, first and last, and must still meet in one row
    // with quantity 2 + 2 = 4.
    for (const QVariant &sif : {QVariant(QStringLiteral("76")), QVariant(), QVariant(QStringLiteral("1234")),
                                QVariant(QStringLiteral("76"))}) {
        Lot lot;
        lot.item = 3000;
        lot.sif = sif;
        db.addLot(lot);
    }
    // The lot's own SIF does not enter the traceability code, so with no company SIF all three
    // rows carry the same code, which starts with the date.
    QCOMPARE(ReportFixture::rows(db.report(ReportFixture::march5(3)),
                                 {QStringLiteral("CODIGO_SIF"), QStringLiteral("QUANTIDADE"),
                                  QStringLiteral("RASTREABILIDADE")}),
             (QStringList{QStringLiteral("1234|2|010324øøøø"), QStringLiteral("76|4|010324øøøø"),
                          QStringLiteral("~|2|010324øøøø")}));
}

void TestR209Query::invoices_data()
{
    // Each invoice: "id;number;issued;left" (empty number: none yet).
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QString>("expected"); // NOTA_SAIDA|DATA_EMISSAO|DATA_SAIDA|QUANTIDADE

    QTest::newRow("one invoice") << QStringList{QStringLiteral("5;9001;08:00;18:00")}
                                 << QStringLiteral("9001|2024-03-05 08:00:00|2024-03-05 18:00:00|2");
    // A plain join to both invoices would repeat the lot and give a quantity of 4. One invoice is
    // picked, 8500 here, and its issue and departure times come with it, not from the other one.
    QTest::newRow("two invoices: the lower number, lots counted once")
        << QStringList{QStringLiteral("5;9001;08:00;18:00"), QStringLiteral("6;8500;09:00;19:00")}
        << QStringLiteral("8500|2024-03-05 09:00:00|2024-03-05 19:00:00|2");
    // A missing number sorts behind any present one, so invoice 6 is used although invoice 5 has
    // the lower id.
    QTest::newRow("an invoice without number comes after numbered ones")
        << QStringList{QStringLiteral("5;;08:00;18:00"), QStringLiteral("6;9100;09:00;19:00")}
        << QStringLiteral("9100|2024-03-05 09:00:00|2024-03-05 19:00:00|2");
    // "First recorded" means the lowest id, not the first row inserted: invoice 6 is inserted
    // before invoice 5, and 5 is the one expected.
    QTest::newRow("only invoices without number: the first recorded")
        << QStringList{QStringLiteral("6;;09:00;19:00"), QStringLiteral("5;;08:00;18:00")}
        << QStringLiteral("~|2024-03-05 08:00:00|2024-03-05 18:00:00|2");
    // The number decides first and the id breaks the tie: 9002 drops out against 9001, and of the
    // two invoices with 9001, ids 7 and 5, id 5 gives the times.
    QTest::newRow("equal numbers: the first recorded")
        << QStringList{QStringLiteral("7;9001;10:00;20:00"), QStringLiteral("5;9001;08:00;18:00"),
                       QStringLiteral("6;9002;09:00;19:00")}
        << QStringLiteral("9001|2024-03-05 08:00:00|2024-03-05 18:00:00|2");
}

void TestR209Query::invoices()
{
    QFETCH(QStringList, given);
    QFETCH(QString, expected);

    ReportFixture db;
    // Removes the fixture's own invoice 9001, which would otherwise compete with the ones under
    // test.
    db.exec(QStringLiteral("DELETE FROM zovek_mat.nota_saida"));
    for (const QString &invoice : given) {
        // The split keeps empty parts, so "5;;08:00;18:00" still has four of them and the times
        // stay at positions 2 and 3. The empty number at position 1 is then stored as null.
        const QStringList part = invoice.split(QLatin1Char(';'));
        db.exec(QStringLiteral("INSERT INTO zovek_mat.nota_saida(sequencial_nota_saida, sequencial_pedido, nota_saida, "
                               "data_emissao, data_saida) VALUES (?, 100, ?, ?, ?)"),
                {part[0].toInt(), part[1].isEmpty() ? QVariant() : QVariant(part[1].toInt()),
                 QStringLiteral("2024-03-05 %1:00").arg(part[2]), QStringLiteral("2024-03-05 %1:00").arg(part[3])});
    }
    db.addLot({});
    QCOMPARE(ReportFixture::rows(db.report(ReportFixture::march5()),
                                 {QStringLiteral("NOTA_SAIDA"), QStringLiteral("DATA_EMISSAO"),
                                  QStringLiteral("DATA_SAIDA"), QStringLiteral("QUANTIDADE")}),
             QStringList{expected});
}

void TestR209Query::quartering_data()
{
    QTest::addColumn<QVariant>("companySif");
    // Each record: "traced|untraced;slaughter date;product" (product 90 is of class cco).
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("expected"); // RASTREABILIDADE|QUANTIDADE

    const QVariant sif(1234);
    // With neither a slaughter date nor a quartering record there is nothing to build a code from.
    // The result is null, which differs from the "-" that an untraced record gives.
    QTest::newRow("no quartering record") << sif << QStringList{} << QStringLiteral("~|2");
    // SIF 1234, then the slaughter day as ddMMyy, 280224, then the suffix. The time of day, 10:30,
    // does not appear.
    QTest::newRow("traced slaughter lot")
        << sif << QStringList{QStringLiteral("traced;2024-02-28 10:30:00;90")} << QStringLiteral("1234280224øøøø|2");
    QTest::newRow("untraced slaughter lot")
        << sif << QStringList{QStringLiteral("untraced;2024-02-28 10:30:00;90")} << QStringLiteral("-|2");
    // The quantity stays at 2, so the records are reduced to one code before the lot is summed.
    // Taking the greater of the two texts gives this result too, since "-" comes before the digits
    // in character code.
    QTest::newRow("traced and untraced: traced wins, lot counted once")
        << sif
        << QStringList{QStringLiteral("untraced;2024-02-28 10:30:00;90"), QStringLiteral("traced;2024-02-27 06:00:00;90")}
        << QStringLiteral("1234270224øøøø|2");
    // The comparison is of text and not of dates. It picks 280224 over 270224 here, and as the day
    // leads the text, a code for 1 March, 010324, would rank below 280224.
    QTest::newRow("two traced records: the greater text")
        << sif
        << QStringList{QStringLiteral("traced;2024-02-28 10:30:00;90"), QStringLiteral("traced;2024-02-27 06:00:00;90")}
        << QStringLiteral("1234280224øøøø|2");
    // The record is left out altogether, so the result is the same as with no record at all: null,
    // not "-".
    QTest::newRow("record of another classification is ignored")
        << sif << QStringList{QStringLiteral("traced;2024-02-28 10:30:00;1")} << QStringLiteral("~|2");
    // On this path the SIF is written as plain digits, without the four-digit model that
    // traceabilityCode expects. 12345 stays whole here and turns into "#####" there.
    QTest::newRow("SIF of five digits written whole")
        << QVariant(12345) << QStringList{QStringLiteral("traced;2024-02-28 10:30:00;90")}
        << QStringLiteral("12345280224øøøø|2");
    // The plain form again: 42 stays "42", where the path by slaughter date gives "0042". Making
    // the two paths share one format would change codes on one of them.
    QTest::newRow("SIF of two digits without zeros")
        << QVariant(42) << QStringList{QStringLiteral("traced;2024-02-28 10:30:00;90")}
        << QStringLiteral("42280224øøøø|2");
    // A null SIF adds nothing to the text and does not make the whole code null.
    QTest::newRow("company without SIF: the date first")
        << QVariant() << QStringList{QStringLiteral("traced;2024-02-28 10:30:00;90")} << QStringLiteral("280224øøøø|2");
}

// A lot without slaughter date takes its code from its quartering records.
void TestR209Query::quartering()
{
    QFETCH(QVariant, companySif);
    QFETCH(QStringList, records);
    QFETCH(QString, expected);

    ReportFixture db;
    db.exec(QStringLiteral("UPDATE zovek_fis.empresa SET sif = ? WHERE codigo_empresa = 1"), {companySif});
    Lot lot;
    // The missing slaughter date is what sends the query to the quartering records; with a date
    // present they are not used, as traceabilityCode checks.
    lot.slaughter = QVariant();
    // addLot returns the key of the new lot entry, to which the records are attached. The lot
    // therefore has to be stored before them.
    const int entry = db.addLot(lot);
    for (const QString &record : records) {
        const QStringList part = record.split(QLatin1Char(';'));
        db.addQuartering(entry, part[0] == QStringLiteral("traced"), part[1], part[2].toInt());
    }
    QCOMPARE(ReportFixture::rows(db.report(ReportFixture::march5()),
                                 {QStringLiteral("RASTREABILIDADE"), QStringLiteral("QUANTIDADE")}),
             QStringList{expected});
}

void TestR209Query::traceabilityCode_data()
{
    QTest::addColumn<QVariant>("companySif");
    QTest::addColumn<QVariant>("lotSif");
    QTest::addColumn<QVariant>("productionTableCode");
    QTest::addColumn<QVariant>("slaughter");
    QTest::addColumn<QString>("expected"); // CODIGO_SIF|RASTREABILIDADE

    const QVariant none;
    const QVariant march1(QStringLiteral("2024-03-01 00:00:00"));
    // The code is taken as it stands, without a SIF, date or suffix added, even though the lot
    // also has a slaughter date.
    QTest::newRow("production-table code wins")
        << QVariant(1234) << none << QVariant(QStringLiteral("L010324-03-0042")) << march1
        << QStringLiteral("1234|L010324-03-0042");
    // An empty string counts as no value, as it does in Oracle, so the code is built from the
    // slaughter date. The empty lot SIF further down follows the same rule.
    QTest::newRow("empty production-table code does not count")
        << QVariant(1234) << none << QVariant(QStringLiteral("")) << march1 << QStringLiteral("1234|1234010324øøøø");
    QTest::newRow("SIF of four digits") << QVariant(1234) << none << none << march1
                                        << QStringLiteral("1234|1234010324øøøø");
    QTest::newRow("SIF padded to four digits") << QVariant(42) << none << none << march1
                                               << QStringLiteral("42|0042010324øøøø");
    // Five digits do not fit the model "0000", and Oracle's to_char then returns "#" signs: four
    // for the digits and one for the sign. The column CODIGO_SIF does not use the model and still
    // shows 12345.
    QTest::newRow("SIF of five digits does not fit") << QVariant(12345) << none << none << march1
                                                     << QStringLiteral("12345|#####010324øøøø");
    QTest::newRow("company without SIF: the date first") << none << none << none << march1
                                                         << QStringLiteral("~|010324øøøø");
    // Two sources for two columns: CODIGO_SIF prefers the lot's 76, while the code is built with
    // the company's 1234.
    QTest::newRow("the lot's own SIF is its column, the code keeps the company's")
        << QVariant(1234) << QVariant(QStringLiteral("76")) << none << march1 << QStringLiteral("76|1234010324øøøø");
    QTest::newRow("empty lot SIF falls back to the company's")
        << QVariant(1234) << QVariant(QStringLiteral("")) << none << march1 << QStringLiteral("1234|1234010324øøøø");
    // The time is dropped and the year is cut to two digits, so 31 December 2024 at 14:20 becomes
    // 311224.
    QTest::newRow("slaughter with a time of day")
        << QVariant(1234) << none << none << QVariant(QStringLiteral("2024-12-31 14:20:00"))
        << QStringLiteral("1234|1234311224øøøø");
}

// A production-table code is used as it is; else a lot with a slaughter
// date gets the company's SIF padded by the "0000" model, the date and the
// suffix, even when it also has quartering records.
void TestR209Query::traceabilityCode()
{
    QFETCH(QVariant, companySif);
    QFETCH(QVariant, lotSif);
    QFETCH(QVariant, productionTableCode);
    QFETCH(QVariant, slaughter);
    QFETCH(QString, expected);

    ReportFixture db;
    db.exec(QStringLiteral("UPDATE zovek_fis.empresa SET sif = ? WHERE codigo_empresa = 1"), {companySif});
    Lot lot;
    lot.sif = lotSif;
    lot.productionTableCode = productionTableCode;
    lot.slaughter = slaughter;
    const int entry = db.addLot(lot);
    // The record's date, 20 February, is not the slaughter date of any case here. A code taken
    // from the record would show 200224 and fail the comparison.
    db.addQuartering(entry, true, QStringLiteral("2024-02-20 08:00:00"));
    QCOMPARE(ReportFixture::rows(db.report(ReportFixture::march5()),
                                 {QStringLiteral("CODIGO_SIF"), QStringLiteral("RASTREABILIDADE")}),
             QStringList{expected});
}

void TestR209Query::customerText_data()
{
    // razao_social, cgc, inscricao_estadual, tipo_pessoa, uf, cep, endereco, numero, cidade
    QTest::addColumn<QVariantList>("customer");
    QTest::addColumn<QString>("expected"); // CLIENTE_CNPJ|CLIENTE_IE_RG|CLIENTE_DESCRICAO

    const QVariant none;
    // Fourteen digits take the CNPJ form. The state registration is written in the form for PR,
    // eight digits, a dash and two more, unlike the dotted groups that wholeRow expects for the
    // customer in SP.
    QTest::newRow("all parts")
        << variants({QStringLiteral("Mercado Central Ltda"), QStringLiteral("11444777000161"),
                     QStringLiteral("1234567890"), QStringLiteral("J"), QStringLiteral("PR"),
                     QStringLiteral("80010-000"), QStringLiteral("Rua XV de Novembro"), QStringLiteral("S/N"),
                     QStringLiteral("Curitiba")})
        << QStringLiteral("11.444.777/0001-61|12345678-90|"
                          "20 - Mercado Central Ltda\rCEP: 80010-000, Rua XV de Novembro, S/N - CuritibaPR");
    // A natural person: eleven digits take the CPF form and the nine-digit number the form
    // 12.345.678-9. The missing address parts leave "CEP: ", two commas and the dash standing, so
    // the text keeps its shape.
    QTest::newRow("empty parts keep their separators")
        << variants({QStringLiteral("José da Silva"), QStringLiteral("52998224725"), QStringLiteral("123456789"),
                     QStringLiteral("F"), none, none, none, none, none})
        << QStringLiteral("529.982.247-25|12.345.678-9|20 - José da Silva\rCEP: , ,  - ");
    // Both document columns are null, while the description never is: it holds at least the
    // customer code and the fixed separators.
    QTest::newRow("nothing but the code")
        << variants({none, none, none, none, none, none, none, none, none})
        << QStringLiteral("~|~|20 - \rCEP: , ,  - ");
}

void TestR209Query::customerText()
{
    QFETCH(QVariantList, customer);
    QFETCH(QString, expected);

    ReportFixture db;
    db.addCustomer(20, customer);
    // Moves the fixture's order to the new customer, which was stored just before. The description
    // then starts with the code 20.
    db.exec(QStringLiteral("UPDATE zovek_ven.pedido SET codigo_cliente = 20"));
    db.addLot({});
    QCOMPARE(ReportFixture::rows(db.report(ReportFixture::march5()),
                                 {QStringLiteral("CLIENTE_CNPJ"), QStringLiteral("CLIENTE_IE_RG"),
                                  QStringLiteral("CLIENTE_DESCRICAO")}),
             QStringList{expected});
}

void TestR209Query::plate_data()
{
    QTest::addColumn<QVariant>("vehicle");
    QTest::addColumn<QVariant>("trailer");
    QTest::addColumn<QString>("expected");

    QTest::newRow("vehicle plate") << QVariant(QStringLiteral("ABC1D23")) << QVariant(QStringLiteral("XYZ9876"))
                                   << QStringLiteral("ABC1D23");
    // The trailer's plate is a fallback. In the row above both plates are present and the
    // vehicle's is shown alone.
    QTest::newRow("no vehicle plate: the trailer's") << QVariant() << QVariant(QStringLiteral("XYZ9876"))
                                                     << QStringLiteral("XYZ9876");
    // An empty string counts as no plate, just like null. A check for null alone would show an
    // empty text here instead of the trailer's plate.
    QTest::newRow("empty vehicle plate: the trailer's") << QVariant(QStringLiteral("")) << QVariant(QStringLiteral("XYZ9876"))
                                                        << QStringLiteral("XYZ9876");
    QTest::newRow("no plate at all") << QVariant() << QVariant() << QStringLiteral("~");
}

void TestR209Query::plate()
{
    QFETCH(QVariant, vehicle);
    QFETCH(QVariant, trailer);
    QFETCH(QString, expected);

    ReportFixture db;
    db.exec(QStringLiteral("UPDATE zovek_ven.romaneio SET placa_veiculo = ?, placa_carreta = ?"), {vehicle, trailer});
    db.addLot({});
    QCOMPARE(ReportFixture::rows(db.report(ReportFixture::march5()), {QStringLiteral("PLACA_VEICULO")}),
             QStringList{expected});
}

void TestR209Query::productCodeNotNumber_data()
{
    QTest::addColumn<QVariant>("showShipped");
    QTest::addColumn<QString>("failure"); // empty: no failure

    // The expected fragment includes the quotes, so the message must quote the code it could not
    // read and not merely report a failure.
    QTest::newRow("the chosen product's code is no number") << QVariant(1) << QStringLiteral("'10A'");
    QTest::newRow("the other product's code is not read") << QVariant(0) << QString();
}

// Product 2's code is made "10A"; lots ship product 2 on an item of product 1.
void TestR209Query::productCodeNotNumber()
{
    QFETCH(QVariant, showShipped);
    QFETCH(QString, failure);

    ReportFixture db;
    db.exec(QStringLiteral("UPDATE zovek_ven.parametros SET exibe_prod_expedicao = ?"), {showShipped});
    // The row is found by its internal key, sequencial_produto 2; the code printed in the report
    // is a separate text column, which is why it can hold "10A".
    db.exec(QStringLiteral("UPDATE zovek_ven.produto SET codigo_produto = '10A' WHERE sequencial_produto = 2"));
    // Two lots on the same item, one shipping product 2 and one product 1. With the setting 0 both
    // resolve to the ordered product 1 and share one row, hence the row count of 1. With 1 the
    // first lot needs "10A" as a number and the report fails.
    Lot lot;
    lot.product = 2;
    db.addLot(lot);
    lot.product = 1;
    db.addLot(lot);
    if (failure.isEmpty()) {
        QCOMPARE(db.report(ReportFixture::march5()).rowCount(), 1);
        return;
    }
    // The failure must arrive as r209::Error with the offending code in its message. Running
    // through without an exception fails the test as well.
    try {
        db.report(ReportFixture::march5());
        QFAIL("the report ran although a product code is no number");
    } catch (const r209::Error &error) {
        QVERIFY2(error.message().contains(failure), qPrintable(error.message()));
    }
}

// Whatever invoices and quartering records an order has, the report's
// totals are the totals of the lot entries that pass the filters.
void TestR209Query::conservation()
{
    ReportFixture db;
    db.addCompany(2, 555, 1);
    db.addManifest(52, 2, QStringLiteral("BBB2222"), QVariant());
    db.addItem(1001, 100, 2);
    int next = 0;
    // Spreads twelve orders over both companies and four days. Orders divisible by 3 go to company
    // 2, and the day is 4 + order % 4, so 200 is billed on 4 March and 203 on the 7th, outside the
    // period asked for below. Orders 202, 205, 206 and 209 remain for company 1, and 201 and 210
    // for company 2.
    for (int order = 200; order < 212; ++order) {
        const int company = order % 3 == 0 ? 2 : 1;
        const QString billed = QStringLiteral("2024-03-%1 00:00:00").arg(4 + order % 4, 2, 10, QLatin1Char('0'));
        db.addOrder(order, company, company == 1 ? 50 : 52, billed);
        // An order gets one to three invoices, order % 3 + 1 of them. Order 206 has three: numbers
        // 2060 and 2059, and a third without a number. Numbers fall as ids rise, so choosing by
        // number and choosing by id give different invoices.
        for (int invoice = 0; invoice <= order % 3; ++invoice)
            db.addInvoice(order * 10 + invoice, order, invoice == 2 ? QVariant() : QVariant(order * 10 - invoice));
        for (int product = 1; product <= 2; ++product) {
            const int item = order * 10 + product;
            db.addItem(item, order, product);
            for (int k = 0; k < 3; ++k) {
                Lot lot;
                lot.item = item;
                // The counter moves on once per lot, in this line, and the lines below use the new
                // value, so their order matters. The first lot has next = 1: quantity 2, weight
                // 20.5, no slaughter date, expiry on 2 May and one traced record.
                lot.quantity = double(1 + (++next % 7));
                lot.weight = 10.25 * (1 + next % 5);
                lot.slaughter = next % 2 ? QVariant() : QVariant(QStringLiteral("2024-03-01 00:00:00"));
                lot.expiry = QStringLiteral("2024-05-%1 00:00:00").arg(1 + next % 3, 2, 10, QLatin1Char('0'));
                const int entry = db.addLot(lot);
                // A lot gets zero to three records, alternating between traced and untraced. Lots
                // with an odd counter have no slaughter date and one or three records, so they
                // take their code from them; repeated joins would show up as totals that are too
                // high.
                for (int record = 0; record < next % 4; ++record)
                    db.addQuartering(entry, record % 2 == 0, QStringLiteral("2024-02-2%1 00:00:00").arg(record), 90);
            }
        }
    }
    // The lot for order 100 sits on its second item; item 1000 stays without one and adds nothing
    // to either side.
    Lot base;
    base.item = 1001;
    base.product = 2;
    db.addLot(base);

    for (const double company : {1.0, 2.0}) {
        const r209::R209Parameters given = parameters(company, QDate(2024, 3, 5), QDate(2024, 3, 6));
        const r209::MemoryDataSet data = db.report(given);
        double quantity = 0;
        double weight = 0;
        for (qsizetype row = 0; row < data.rowCount(); ++row) {
            quantity += data.value(row, QStringLiteral("QUANTIDADE")).toDouble();
            weight += data.value(row, QStringLiteral("PESO_LIQUIDO")).toDouble();
        }
        // The expected totals come straight from the tables. The invoice is tested with EXISTS and
        // not joined, so an order with three invoices still counts each lot entry once.
        QSqlQuery expected(db.admin());
        QVERIFY(expected.prepare(QStringLiteral(
            "SELECT sum(le.quantidade), sum(le.peso) FROM zovek_pcp.lote_entrada le "
            "JOIN zovek_ven.item_pedido_lote ipl ON ipl.id_item_pedido_lote = le.id_item_pedido_lote "
            "JOIN zovek_ven.item_pedido ip ON ip.sequencial_item_pedido = ipl.sequencial_item_pedido "
            "JOIN zovek_ven.pedido pd ON pd.sequencial_pedido = ip.sequencial_pedido "
            "WHERE pd.codigo_empresa = ? AND pd.data_faturamento BETWEEN '2024-03-05 00:00:00' AND '2024-03-06 00:00:00' "
            "AND EXISTS (SELECT 1 FROM zovek_mat.nota_saida ns WHERE ns.sequencial_pedido = pd.sequencial_pedido)")));
        expected.addBindValue(company);
        QVERIFY(expected.exec() && expected.next());
        // Guards against an empty comparison: with no matching lots both sides would be 0 and the
        // checks below would pass without having tested anything.
        QVERIFY(expected.value(0).toDouble() > 0);
        // The weights are multiples of 10.25 plus the base lot's, all exact in binary, so adding
        // group sums gives the same total as adding single lots.
        QCOMPARE(quantity, expected.value(0).toDouble());
        QCOMPARE(weight, expected.value(1).toDouble());
    }
}

// Provides a main without a GUI application object. The moc include that follows is needed because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestR209Query)
#include "tst_r209query.moc"
