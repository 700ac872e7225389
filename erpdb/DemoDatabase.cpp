/*
 * Fills a new embedded database with generated sales data of a beef packer. The create function
 * passes a callback to EmbeddedDatabase that writes companies, products, customers and then
 * orders, and commits once at the end. Orders start as shipments sorted by day; each shipment
 * becomes a manifest, and each of its orders fans out into invoices, items, item lots, lot entries
 * and quartering records. The writing methods share one random source, one writer and a set of
 * running id counters. The number and order of random draws are therefore part of the result: one
 * draw added or moved changes the data that follows for the same seed.
 */
#include "erpdb/DemoDatabase.h"

#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/EmbeddedSchema.h"
#include "base/Error.h"
#include "erpdb/PasswordHash.h"
#include "erpdb/DemoCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace r209 {

namespace {

// Used for the account, the permission rows and the returned summary, which must all name the same
// user.
const QString DemoUser = QStringLiteral("DEMO");

// Formats a date as midnight of that day; the zeros and colons are literal text in the Qt pattern.
QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
}

// Expects a minute from 0 to 1439: QTime wraps past midnight while the date would stay the same.
// Minute 1325 gives 22:05:00.
QString stampText(const QDate &day, int minuteOfDay)
{
    return day.toString(QStringLiteral("yyyy-MM-dd ")) + QTime(0, 0).addSecs(minuteOfDay * 60).toString(QStringLiteral("HH:mm:ss"));
}

// Rounds to two decimals, that is to 10 g: 12.346 becomes 12.35.
double kilos(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// Looks a product up by its sequence through an index built on the first call. A sequence missing
// from the catalog would yield position 0 and so the first product, so pass only sequences the
// catalog holds.
const DemoCatalog::Product &productOf(int sequence)
{
    static const QHash<int, qsizetype> index = [] {
        QHash<int, qsizetype> map;
        for (qsizetype i = 0; i < DemoCatalog::products().size(); ++i)
            map.insert(DemoCatalog::products()[i].sequence, i);
        return map;
    }();
    return DemoCatalog::products().at(index.value(sequence));
}

// Collects sequences in catalog order, which matters because the random picks go by position. With
// orderedOnly the substitutes are left out. A list handed to DemoRandom::pick must not be empty,
// since the pick takes a remainder by the list size.
QList<int> productsOfKind(DemoCatalog::Kind kind, bool orderedOnly)
{
    QList<int> list;
    for (const DemoCatalog::Product &product : DemoCatalog::products()) {
        // Substitutes (codes 2xxx) are shipped in place of an ordered cut, not ordered.
        if (product.kind == kind && !(orderedOnly && product.code.startsWith(QLatin1Char('2'))))
            list.append(product.sequence);
    }
    return list;
}

} // namespace

// Checks the order count before anything is created, then does all the writing inside the
// callback, in the staging folder it is given. An exception thrown while writing leaves the
// callback before the commit.
DemoDatabase::Summary DemoDatabase::create(const QString &folder, const Options &options)
{
    if (options.orders < 1 || options.orders > MaxOrders)
        throw Error(QStringLiteral("O número de pedidos precisa estar entre 1 e %1.").arg(MaxOrders));
    Summary summary;
    // Both secrets are random machine-made text, so logons need not pay the
    // iteration count of passwords people choose.
    EmbeddedDatabase::create(folder, DemoUser, options.password, options.rolePassword,
                             PasswordHash::RandomSecretIterations, [&](const QString &staging) {
                                 DemoDatabase demo(staging, options);
                                 // Customers must come before orders, because each order picks its
                                 // customer from the codes writeCustomers collects.
                                 demo.writeCompanies();
                                 demo.writeProducts();
                                 demo.writeCustomers();
                                 demo.writeOrders();
                                 demo.m_writer.commit();
                                 // Copied out here because the DemoDatabase object ends with the
                                 // callback.
                                 summary = demo.m_summary;
                             });
    summary.user = DemoUser;
    return summary;
}

// All dates derive from the day copied here, so a run that passes midnight still works with a
// single "today".
DemoDatabase::DemoDatabase(const QString &folder, const Options &options)
    : m_today(options.today)
    , m_orderCount(options.orders)
    , m_poll(options.poll)
    , m_random(options.seed)
    , m_writer(folder)
{
}

// Writes each plant with its logo and its display parameter. The permission row depends on the
// same flag that writeOrders uses to choose the plants with recent shipments, so the demo user can
// see those.
void DemoDatabase::writeCompanies()
{
    for (const DemoCatalog::Company &company : DemoCatalog::companies()) {
        m_writer.insert(QStringLiteral("zovek_fis"),
                        "INSERT INTO empresa(codigo_empresa, razao_social, sif, logotipo) VALUES (?, ?, ?, ?)",
                        {company.code, company.name, company.sif, DemoCatalog::logo(company.code)});
        m_writer.insert(QStringLiteral("zovek_ven"),
                        "INSERT INTO parametros(codigo_empresa, exibe_prod_expedicao) VALUES (?, ?)",
                        {company.code, company.showShippedProduct});
        if (company.demoUserMayUse)
            m_writer.insert(QStringLiteral("zovek"),
                            "INSERT INTO permissao_empresa(usuario, codigo_empresa) VALUES (?, ?)",
                            {DemoUser, company.code});
    }
}

// The catalog's sequence is stored as the product's key, and item and lot entry rows refer to it
// by the same number.
void DemoDatabase::writeProducts()
{
    for (const DemoCatalog::Product &product : DemoCatalog::products())
        m_writer.insert(QStringLiteral("zovek_ven"),
                        "INSERT INTO produto(sequencial_produto, codigo_produto, descricao, tipo_classificacao) "
                        "VALUES (?, ?, ?, ?)",
                        {product.sequence, product.code, product.description, product.classification});
}

// Writes the customers and remembers their codes for writeOrder. About 8% are persons with a CPF
// and type F; the others are companies with a CNPJ and type J.
void DemoDatabase::writeCustomers()
{
    // Grows with the order count up to a ceiling: 2000 orders give 40 + 100 = 140 customers, and
    // from 7200 orders on it stays at 400.
    const int count = std::min(400, 40 + m_orderCount / 20);
    for (int i = 0; i < count; ++i) {
        const int code = 1001 + i;
        // State, city, postal code and, for companies, the state registration all come from this
        // one town, so that the address agrees with itself.
        const DemoCatalog::Town &town = m_random.pick(DemoCatalog::towns());
        const bool person = m_random.chance(0.08);
        QString name;
        QString registry;
        QString registration;
        if (person) {
            static const QList<QString> first{QStringLiteral("João"), QStringLiteral("Maria"), QStringLiteral("José"),
                                              QStringLiteral("Ana"), QStringLiteral("Antônio"), QStringLiteral("Francisca")};
            static const QList<QString> last{QStringLiteral("da Silva"), QStringLiteral("Ferreira"),
                                             QStringLiteral("Souza"), QStringLiteral("Gonçalves"),
                                             QStringLiteral("Conceição"), QStringLiteral("Araújo")};
            name = m_random.pick(first) + QLatin1Char(' ') + m_random.pick(last);
            registry = DemoCatalog::cpf(m_random);
            registration = QString::number(m_random.between(100000000, 999999999));
        } else {
            // "Ltda" is listed twice to double its weight: two picks in five.
            static const QList<QString> endings{QStringLiteral("Ltda"), QStringLiteral("Ltda"), QStringLiteral("EIRELI"),
                                                QStringLiteral("S.A."), QStringLiteral("ME")};
            name = QStringLiteral("%1 %2 %3")
                       .arg(m_random.pick(DemoCatalog::customerKinds()), m_random.pick(DemoCatalog::customerNames()),
                            m_random.pick(endings));
            registry = DemoCatalog::cnpj(m_random);
            registration = DemoCatalog::stateRegistration(m_random, town.state);
        }
        // Some records are incomplete, as in any customer file.
        const QVariant postalCode = m_random.chance(0.04)
            ? QVariant()
            : QVariant(QString::number(town.postalPrefix + m_random.between(0, 899)).rightJustified(5, QLatin1Char('0'))
                       + QLatin1Char('-') + QString::number(m_random.between(0, 999)).rightJustified(3, QLatin1Char('0')));
        // The second chance is drawn only when the first fails, so about 7% get "S/N", 3% of the
        // remaining 93% (about 2.8%) get null, and the rest a number.
        const QVariant number = m_random.chance(0.07) ? QVariant(QStringLiteral("S/N"))
            : m_random.chance(0.03)                   ? QVariant()
                                                      : QVariant(QString::number(m_random.between(10, 4999)));
        // The postal code pads both halves with zeros: prefix 1000 plus 234, with suffix 7, gives
        // "01234-007".
        m_writer.insert(QStringLiteral("zovek_fin"),
                        "INSERT INTO cliente(codigo_cliente, razao_social, cgc, inscricao_estadual, tipo_pessoa, uf, "
                        "cep, endereco, numero, cidade) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {code, name, registry, registration, person ? QStringLiteral("F") : QStringLiteral("J"),
                         town.state, postalCode, m_random.pick(DemoCatalog::streets()), number, town.name});
        m_customers.append(code);
    }
}

// Billing days spread evenly from the first day of the month a year before
// this one up to today, so a lot traced in the demo is found in the months it
// kept shipping (offal keeps for months) and with the customers of each.
QDate DemoDatabase::randomDay()
{
    // Both ends can be drawn, since the range of between is inclusive: day 0 is the first billing
    // day and the last offset is today.
    const QDate first = firstBillingDay(m_today);
    return first.addDays(m_random.between(0, int(first.daysTo(m_today))));
}

// Going to the first of the month before stepping back avoids month-length trouble: 15 March 2024
// gives 1 March 2024 and then 1 March 2023.
QDate DemoDatabase::firstBillingDay(const QDate &today)
{
    return QDate(today.year(), today.month(), 1).addMonths(-HistoryMonths);
}

// Plans all shipments first, then sorts them by day, and only then assigns numbers and writes
// rows. The planned orders add up to exactly m_orderCount.
void DemoDatabase::writeOrders()
{
    struct Shipment
    {
        QDate day;
        int company;
        int orders;
        bool reported; // invoiced and on its manifest, so the report shows it
    };
    QList<Shipment> shipments;
    int remaining = m_orderCount;
    // The form opens on today's date: every plant the demo user may use ships
    // an invoiced order today and on each of the last days, so the first
    // report shown is never empty.
    for (int back = 0; back < RecentDays; ++back) {
        for (const DemoCatalog::Company &c : DemoCatalog::companies()) {
            if (c.demoUserMayUse && remaining > 0) {
                shipments.append({m_today.addDays(-back), c.code, 1, true});
                --remaining;
            }
        }
    }
    while (remaining > 0) {
        double pick = m_random.unit();
        // Fallback for a draw that no share claims, as when the shares add up to slightly less
        // than 1 through rounding.
        int company = DemoCatalog::companies().constLast().code;
        for (const DemoCatalog::Company &c : DemoCatalog::companies()) {
            if (pick < c.share) {
                company = c.code;
                break;
            }
            // Walks the shares as consecutive slices of [0, 1). With shares 0.5 and 0.3, a draw of
            // 0.6 fails the first test, becomes 0.1 and selects the second company.
            pick -= c.share;
        }
        // Capped by what is left, so the last shipment cannot exceed the requested total.
        const int orders = std::min(remaining, m_random.between(1, 5));
        shipments.append({randomDay(), company, orders, false});
        remaining -= orders;
    }
    // Numbers grow with time, as the ERP hands them out.
    std::stable_sort(shipments.begin(), shipments.end(),
                     [](const Shipment &a, const Shipment &b) { return a.day < b.day; });
    for (const Shipment &shipment : std::as_const(shipments)) {
        // One manifest covers all orders of a shipment, and its number is also printed in the
        // remarks.
        const int manifest = m_nextManifest++;
        const QVariant vehicle = m_random.chance(0.1) ? QVariant() : QVariant(DemoCatalog::plate(m_random));
        const QVariant trailer = m_random.chance(0.4) ? QVariant() : QVariant(DemoCatalog::plate(m_random));
        m_writer.insert(QStringLiteral("zovek_ven"),
                        "INSERT INTO romaneio(sequencial_romaneio, codigo_empresa, observacoes, data, data_saida, "
                        "placa_veiculo, placa_carreta) VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {manifest, shipment.company,
                         QStringLiteral("Carga %1 - %2 pedido(s), temperatura de saída 0 a 4 °C")
                             .arg(manifest)
                             .arg(shipment.orders),
                         dayText(shipment.day), stampText(shipment.day, m_random.between(16 * 60, 22 * 60)),
                         vehicle, trailer});
        for (int i = 0; i < shipment.orders; ++i) {
            // Now and then an order leaves without a manifest (picked up by the customer).
            const QVariant onManifest = !shipment.reported && m_random.chance(0.01) ? QVariant() : QVariant(manifest);
            // A reported shipment keeps its manifest and passes the flag on, which guarantees its
            // order a numbered invoice.
            writeOrder(shipment.company, shipment.day, onManifest, shipment.reported);
        }
    }
}

// Writes one order with its invoices and items. The billing day anchors the other dates: issued 1
// to 10 days earlier, delivery 1 to 6 days later.
void DemoDatabase::writeOrder(int company, const QDate &day, const QVariant &manifest, bool invoiced)
{
    // Called before this order takes a number or writes a row, so a poll that throws stops between
    // two orders.
    if (m_poll)
        m_poll();
    const int order = m_nextOrder++;
    m_writer.insert(QStringLiteral("zovek_ven"),
                    "INSERT INTO pedido(sequencial_pedido, codigo_empresa, codigo_cliente, sequencial_romaneio, "
                    "data_faturamento, data_emissao, data_entrega) VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {order, company, m_random.pick(m_customers), manifest, dayText(day),
                     stampText(day.addDays(-m_random.between(1, 10)), m_random.between(7 * 60, 18 * 60)),
                     dayText(day.addDays(m_random.between(1, 6)))});
    ++m_summary.orders;

    // Most orders have one invoice; a few are not invoiced yet, a few have a
    // complementary invoice, a few an invoice still without number.
    if (invoiced || !m_random.chance(0.02)) {
        // The extra invoices are nested here, so an order without a first invoice gets none at
        // all. The two extras are drawn independently, and an order can have both.
        writeInvoice(company, order, manifest, day, true);
        if (m_random.chance(0.015))
            writeInvoice(company, order, manifest, day, true);
        if (m_random.chance(0.005))
            writeInvoice(company, order, manifest, day, false);
    }

    // Built once, at the first order, and then reused. Carcasses have no list here, so they are
    // not ordered.
    static const QList<int> cuts = productsOfKind(DemoCatalog::Kind::Cut, true);
    static const QList<int> byProducts = productsOfKind(DemoCatalog::Kind::ByProduct, true);
    static const QList<int> quarters = productsOfKind(DemoCatalog::Kind::Quarter, true);
    QList<int> ordered;
    const int items = m_random.between(3, 12);
    // Repeated picks are dropped, and the attempt limit keeps the loop finite if a kind has few
    // products. For 12 items it makes at most 36 attempts, so an order may end up with fewer items
    // than drawn, though the first pick is always kept.
    for (int attempt = 0; ordered.size() < items && attempt < 3 * items; ++attempt) {
        const double kind = m_random.unit();
        // A single draw splits the kinds: 75% cuts, 15% by-products, 10% quarters.
        const int product = kind < 0.75 ? m_random.pick(cuts) : kind < 0.9 ? m_random.pick(byProducts) : m_random.pick(quarters);
        if (!ordered.contains(product))
            ordered.append(product);
    }
    for (const int product : std::as_const(ordered))
        writeItem(company, order, product, day);
}

// Invoice numbers run separately for each company, while the sequential id is shared by all. Both
// follow the order of the calls, which writeOrders makes by day.
void DemoDatabase::writeInvoice(int company, int order, const QVariant &manifest, const QDate &day, bool numbered)
{
    // A company not seen yet gets a zero entry, which marks its counter as unset. Company 1 then
    // starts at 12000 * 4 = 48000, and its first invoice is 48001. The reference updates the
    // stored counter directly.
    int &last = m_invoiceNumbers[company];
    if (last == 0)
        last = 12000 * (5 - company);
    const int issued = m_random.between(6 * 60, 18 * 60);
    m_writer.insert(QStringLiteral("zovek_mat"),
                    "INSERT INTO nota_saida(sequencial_nota_saida, sequencial_pedido, sequencial_romaneio, nota_saida, "
                    "data_emissao, data_saida) VALUES (?, ?, ?, ?, ?, ?)",
                    {m_nextInvoice++, order, manifest, numbered ? QVariant(++last) : QVariant(), stampText(day, issued),
                     stampText(day, std::min(issued + m_random.between(30, 240), 24 * 60 - 1))});
}

// Writes an order item and its one to three lots. The item row names the ordered product, while
// the lot entries name what was shipped, which may be the substitute.
void DemoDatabase::writeItem(int company, int order, int product, const QDate &day)
{
    const int item = m_nextItem++;
    m_writer.insert(QStringLiteral("zovek_ven"),
                    "INSERT INTO item_pedido(sequencial_item_pedido, sequencial_pedido, sequencial_produto) VALUES (?, ?, ?)",
                    {item, order, product});
    const DemoCatalog::Product &ordered = productOf(product);
    // An item is picked from one or two production days, so lots often share
    // their dates and the report sums them.
    QList<QDate> productionDays;
    for (int i = m_random.between(1, 2); i > 0; --i) {
        int back = 0;
        // The age at billing depends on the ordered kind: quarters leave within 4 days, cuts
        // within 15, by-products within 90. It is at least one day, so production always precedes
        // billing.
        switch (ordered.kind) {
        case DemoCatalog::Kind::Quarter:
        case DemoCatalog::Kind::Carcass:
            back = m_random.between(1, 4);
            break;
        case DemoCatalog::Kind::ByProduct:
            back = m_random.between(5, 90);
            break;
        case DemoCatalog::Kind::Cut:
            back = m_random.between(2, 15);
            break;
        }
        productionDays.append(day.addDays(-back));
    }
    for (int lots = m_random.between(1, 3); lots > 0; --lots) {
        const int itemLot = m_nextItemLot++;
        m_writer.insert(QStringLiteral("zovek_ven"),
                        "INSERT INTO item_pedido_lote(id_item_pedido_lote, sequencial_item_pedido) VALUES (?, ?)",
                        {itemLot, item});
        // Drawn for each lot, so one item can mix lots of the ordered product with lots of its
        // substitute.
        const int shipped = ordered.substitute != 0 && m_random.chance(0.15) ? ordered.substitute : product;
        const QDate production = m_random.pick(productionDays);
        // A second entry repeats product and production day, so both get the same batch details
        // and differ in quantity and weights.
        for (int entries = m_random.chance(0.1) ? 2 : 1; entries > 0; --entries)
            writeLotEntry(company, itemLot, shipped, production);
    }
}

// Returns the details shared by all entries of one company, product and production day. They are
// drawn on the first request and cached, so later entries agree on expiry, slaughter date, SIF and
// production-table item.
DemoDatabase::Batch DemoDatabase::batchOf(int company, int product, const QDate &production)
{
    const QString key = QStringLiteral("%1/%2/%3").arg(company).arg(product).arg(production.toJulianDay());
    const auto found = m_batches.constFind(key);
    if (found != m_batches.constEnd())
        return *found;
    const DemoCatalog::Product &item = productOf(product);
    Batch batch;
    // Counted from production: 60 days of shelf life from 1 March end on 30 April.
    batch.expiryDay = dayText(production.addDays(item.shelfLifeDays));
    // Quarters are traced through their quartering records instead of a
    // slaughter date; a few offal lots carry no trace at all.
    const bool dated = item.kind == DemoCatalog::Kind::Cut
        || (item.kind == DemoCatalog::Kind::ByProduct && !m_random.chance(0.1));
    if (dated)
        batch.slaughterDay = dayText(production.addDays(-m_random.between(1, 2)));
    if (item.kind != DemoCatalog::Kind::Quarter && m_random.chance(0.12))
        batch.sif = m_random.pick(DemoCatalog::partnerSifs());
    // About a third of the cut batches get a production-table row. It is written only on a cache
    // miss, so entries of the same batch share its id.
    if (item.kind == DemoCatalog::Kind::Cut && m_random.chance(0.35)) {
        const int id = m_nextProductionItem++;
        // Made of production day, a number from 1 to 12 and the last four digits of the id: 5
        // March 2024, 7 and id 12345 give "L050324-07-2345".
        const QString code = QStringLiteral("L%1-%2-%3")
                                 .arg(production.toString(QStringLiteral("ddMMyy")))
                                 .arg(m_random.between(1, 12), 2, 10, QLatin1Char('0'))
                                 .arg(id % 10000, 4, 10, QLatin1Char('0'));
        m_writer.insert(QStringLiteral("zovek_pcp"),
                        "INSERT INTO item_tabela_pcp(id_item_tabela_pcp, rastreabilidade) VALUES (?, ?)", {id, code});
        batch.productionTableItem = id;
    }
    m_batches.insert(key, batch);
    return batch;
}

// Writes one lot entry and, for quarters, the slaughter records behind it.
void DemoDatabase::writeLotEntry(int company, int itemLot, int product, const QDate &production)
{
    const DemoCatalog::Product &item = productOf(product);
    // Fetched before the insert because a new batch may first write the production-table row this
    // entry refers to.
    const Batch batch = batchOf(company, product, production);
    const bool pieces = item.kind == DemoCatalog::Kind::Quarter || item.kind == DemoCatalog::Kind::Carcass;
    const int quantity = pieces ? m_random.between(2, 24) : m_random.between(1, 40);
    // Nominal weight varied by up to 8% either way: 10 boxes of 20 kg at a factor of 1.05 give 210
    // kg.
    const double weight = kilos(quantity * item.boxWeight * m_random.between(0.92, 1.08));
    const QVariant tare = m_random.chance(0.05) ? QVariant() : QVariant(kilos(quantity * (pieces ? 0.35 : 0.9)));
    // The standard real weight, where the scale recorded one, is the lot's
    // weight under standard conditions: close to the net weight.
    const QVariant standardWeight = m_random.chance(0.6) ? QVariant(kilos(weight * m_random.between(0.995, 1.01)))
                                                         : QVariant();
    const int lotEntry = m_nextLotEntry++;
    m_writer.insert(QStringLiteral("zovek_pcp"),
                    "INSERT INTO lote_entrada(id_lote_entrada, id_item_pedido_lote, sequencial_produto, "
                    "id_item_tabela_pcp, codigo_sif, data_abate, data_validade, data_producao, quantidade, peso, "
                    "tara_total, peso_padrao_real) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {lotEntry, itemLot, product, batch.productionTableItem, batch.sif, batch.slaughterDay,
                     batch.expiryDay, dayText(production), double(quantity), weight, tare, standardWeight});
    ++m_summary.lotEntries;
    // The chance is drawn only for quarters. One quarter entry in ten stays without quartering
    // records.
    if (item.kind != DemoCatalog::Kind::Quarter || m_random.chance(0.1))
        return;
    // Drawn once, so all quartering records of this entry share one slaughter day.
    const QDate slaughter = production.addDays(-m_random.between(1, 2));
    for (int records = m_random.chance(0.2) ? 2 : 1; records > 0; --records)
        writeQuartering(lotEntry, product, slaughter);
    // The carcass a quarter came from is recorded too; the report ignores it.
    if (m_random.chance(0.05))
        writeQuartering(lotEntry, 51, slaughter);
}

// Adds a slaughter record and the quartering row that ties it to the lot entry, reusing the
// slaughter lot where one exists. The product is stored as given, without a catalog lookup.
void DemoDatabase::writeQuartering(int lotEntry, int product, const QDate &slaughter)
{
    // The 0 or 1 after the day allows at most two slaughter lots a day, shared by entries of any
    // company.
    const QString lotKey = QStringLiteral("%1/%2").arg(slaughter.toJulianDay()).arg(m_random.between(0, 1));
    int slaughterLot = m_slaughterLots.value(lotKey);
    // A missing key reads as 0, which cannot be a real id because numbering starts at 1. The
    // traced flag is drawn only here, so all records of a slaughter lot agree on it.
    if (slaughterLot == 0) {
        slaughterLot = m_nextSlaughterLot++;
        m_slaughterLots.insert(lotKey, slaughterLot);
        m_writer.insert(QStringLiteral("zovek_pec"), "INSERT INTO lote_abate(id_lote_abate, rastreado) VALUES (?, ?)",
                        {slaughterLot, m_random.chance(0.75) ? 1 : 0});
    }
    const int record = m_nextSlaughter++;
    m_writer.insert(QStringLiteral("zovek_pec"),
                    "INSERT INTO registro_abate(id_registro_abate, id_lote_abate, data_abate) VALUES (?, ?, ?)",
                    {record, slaughterLot, stampText(slaughter, m_random.between(5 * 60, 15 * 60))});
    m_writer.insert(QStringLiteral("zovek_pcp"),
                    "INSERT INTO quarteio(id_quarteio, id_registro_abate, id_lote_entrada, sequencial_produto) "
                    "VALUES (?, ?, ?, ?)",
                    {m_nextQuartering++, record, lotEntry, product});
    // Counts each quartering row, including the ones for the carcass.
    ++m_summary.quarterings;
}

} // namespace r209
