/*
 * Fills a test database with the few rows the report query reads, then runs that query on them.
 * The constructor lays the base rows through the same add methods that tests call afterwards, so a
 * test only states what differs. Rows refer to each other by plain ids: an order names its
 * company, customer and manifest, a lot names an order item, and a quartering names a lot, so the
 * row referred to goes in first. Ids of lots, lot links and slaughter records come from counters
 * in the fixture. Results come back as a data set that can be flattened to text lines for
 * comparing.
 */
#include "ReportFixture.h"

#include "reports/r209/R209Query.h"
#include "session/ConnectionParams.h"
#include "erpdb/EmbeddedSchema.h"
#include "session/TGlobal_Library.h"

#include <QDateTime>
#include <QLocale>

ReportFixture::ReportFixture()
{
    // Every fixture row is its own transaction; a test database need not
    // survive a power cut, so skip the disk syncs that make a busy disk slow.
    if (!isServer()) {
        for (const QString &schema : r209::EmbeddedSchema::schemaNames())
            exec(QStringLiteral("PRAGMA %1.synchronous = OFF").arg(schema));
    }
    // Only company 1 gets a row here. The loop below also covers 2 to 4, so a test can add one of
    // them later without granting access itself.
    addCompany(1, 1234, 0);
    // The query's own filters are tried on companies 1 to 4; the server
    // shows a company's rows only to its users.
    for (int company = 1; company <= 4; ++company)
        allowCompany(company);
    addCustomer(10, {QStringLiteral("Açougue Boi Gordo Ltda"), QStringLiteral("12345678000195"),
                     QStringLiteral("110042490114"), QStringLiteral("J"), QStringLiteral("SP"),
                     QStringLiteral("01310-100"), QStringLiteral("Avenida Paulista"), QStringLiteral("1000"),
                     QStringLiteral("São Paulo")});
    addManifest(50, 1, QStringLiteral("ABC1D23"), QStringLiteral("XYZ9876"));
    // The customer is left to its default, 10, and the billing day is the one march5() asks for.
    addOrder(100, 1, 50, QStringLiteral("2024-03-05 00:00:00"));
    addInvoice(1, 100, 9001);
    addProduct(1, QStringLiteral("101"), QStringLiteral("Picanha"));
    addProduct(2, QStringLiteral("102"), QStringLiteral("Contrafilé"));
    // Product 90 is the default product of addQuartering(), and the only base product not
    // classified "des".
    addProduct(90, QStringLiteral("901"), QStringLiteral("Traseiro"), QStringLiteral("cco"));
    // Item 1000 and product 1 are the defaults of Lot, so a lot with nothing set belongs to this
    // item.
    addItem(1000, 100, 1);
}

void ReportFixture::addCompany(int code, const QVariant &sif, const QVariant &showShippedProduct, bool withParameters)
{
    exec(QStringLiteral("INSERT INTO zovek_fis.empresa(codigo_empresa, razao_social, sif) VALUES (?, ?, ?)"),
         {code, QStringLiteral("Empresa %1").arg(code), sif});
    // Without this row the company has no parameters at all, which is a different case from a row
    // whose flag is 0 or null.
    if (withParameters)
        exec(QStringLiteral("INSERT INTO zovek_ven.parametros(codigo_empresa, exibe_prod_expedicao) VALUES (?, ?)"),
             {code, showShippedProduct});
}

// The fields are bound by position after the code, so the list must hold exactly nine values in
// the column order below; nulls keep their place.
void ReportFixture::addCustomer(int code, const QVariantList &fields)
{
    exec(QStringLiteral("INSERT INTO zovek_fin.cliente(codigo_cliente, razao_social, cgc, inscricao_estadual, "
                        "tipo_pessoa, uf, cep, endereco, numero, cidade) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         QVariantList{code} + fields);
}

void ReportFixture::addManifest(int manifest, int company, const QVariant &vehicle, const QVariant &trailer)
{
    exec(QStringLiteral("INSERT INTO zovek_ven.romaneio(sequencial_romaneio, codigo_empresa, placa_veiculo, "
                        "placa_carreta) VALUES (?, ?, ?, ?)"),
         {manifest, company, vehicle, trailer});
}

// The delivery date is fixed, so a test that moves the billing date changes nothing else.
void ReportFixture::addOrder(int order, int company, int manifest, const QString &billed, int customer)
{
    exec(QStringLiteral("INSERT INTO zovek_ven.pedido(sequencial_pedido, codigo_empresa, codigo_cliente, "
                        "sequencial_romaneio, data_faturamento, data_entrega) VALUES (?, ?, ?, ?, ?, ?)"),
         {order, company, customer, manifest, billed, QStringLiteral("2024-03-08 00:00:00")});
}

void ReportFixture::addInvoice(int id, int order, const QVariant &number, const QString &issued)
{
    exec(QStringLiteral("INSERT INTO zovek_mat.nota_saida(sequencial_nota_saida, sequencial_pedido, nota_saida, "
                        "data_emissao, data_saida) VALUES (?, ?, ?, ?, ?)"),
         {id, order, number, issued, QStringLiteral("2024-03-05 18:30:00")});
}

void ReportFixture::addProduct(int sequence, const QVariant &code, const QString &description,
                               const QString &classification)
{
    exec(QStringLiteral("INSERT INTO zovek_ven.produto(sequencial_produto, codigo_produto, descricao, "
                        "tipo_classificacao) VALUES (?, ?, ?, ?)"),
         {sequence, code, description, classification});
}

void ReportFixture::addItem(int item, int order, int product)
{
    exec(QStringLiteral("INSERT INTO zovek_ven.item_pedido(sequencial_item_pedido, sequencial_pedido, "
                        "sequencial_produto) VALUES (?, ?, ?)"),
         {item, order, product});
}

// An id of 0 takes the next number of the counter. An explicit id does not advance the counter, so
// a test that mixes both must keep its own ids clear of the counted ones.
int ReportFixture::addLot(Lot lot)
{
    if (lot.id == 0)
        lot.id = m_nextLot++;
    // Counted apart from the lots, so several lots on one order item still get a link row each.
    const int itemLot = m_nextItemLot++;
    exec(QStringLiteral("INSERT INTO zovek_ven.item_pedido_lote(id_item_pedido_lote, sequencial_item_pedido) VALUES (?, ?)"),
         {itemLot, lot.item});
    // Stays null when no code is given, and the lot then refers to no item_tabela_pcp row.
    // Otherwise that row shares the lot's id.
    QVariant tableItem;
    if (!lot.productionTableCode.isNull()) {
        tableItem = lot.id;
        exec(QStringLiteral("INSERT INTO zovek_pcp.item_tabela_pcp(id_item_tabela_pcp, rastreabilidade) VALUES (?, ?)"),
             {lot.id, lot.productionTableCode});
    }
    exec(QStringLiteral("INSERT INTO zovek_pcp.lote_entrada(id_lote_entrada, id_item_pedido_lote, sequencial_produto, "
                        "id_item_tabela_pcp, codigo_sif, data_abate, data_validade, data_producao, quantidade, peso, "
                        "tara_total, peso_padrao_real) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {lot.id, itemLot, lot.product, tableItem, lot.sif, lot.slaughter, lot.expiry, lot.production, lot.quantity,
          lot.weight, lot.tare, lot.standardWeight});
    return lot.id;
}

void ReportFixture::addQuartering(int lotEntry, bool traced, const QString &slaughterDay, int product)
{
    // One number is the key of all three rows: the first call writes lote_abate 1, registro_abate
    // 1 pointing to it, and quarteio 1 joining that to the lot. A second call for the same lot
    // adds a separate slaughter, so one lot can mix traced and untraced ones.
    const int record = m_nextRecord++;
    exec(QStringLiteral("INSERT INTO zovek_pec.lote_abate(id_lote_abate, rastreado) VALUES (?, ?)"),
         {record, traced ? 1 : 0});
    exec(QStringLiteral("INSERT INTO zovek_pec.registro_abate(id_registro_abate, id_lote_abate, data_abate) VALUES (?, ?, ?)"),
         {record, record, slaughterDay});
    exec(QStringLiteral("INSERT INTO zovek_pcp.quarteio(id_quarteio, id_registro_abate, id_lote_entrada, "
                        "sequencial_produto) VALUES (?, ?, ?, ?)"),
         {record, record, lotEntry, product});
}

// The company goes to the session as well as into the parameters, and both are set before the
// query opens. The session lasts only for this call.
r209::MemoryDataSet ReportFixture::report(const r209::R209Parameters &parameters)
{
    r209::TGlobal_Library library;
    logOn(library);
    library.SetEmpresa(parameters.codigoEmpresa);
    return r209::R209Query::open(library.DBXConnection(), parameters);
}

// First and last day are the same, so the range is the single day on which order 100 was billed.
r209::R209Parameters ReportFixture::march5(double company)
{
    r209::R209Parameters parameters;
    parameters.codigoEmpresa = company;
    parameters.dataInicial = QDate(2024, 3, 5);
    parameters.dataFinal = QDate(2024, 3, 5);
    return parameters;
}

QStringList ReportFixture::rows(const r209::MemoryDataSet &data, const QStringList &columns)
{
    QStringList lines;
    for (qsizetype row = 0; row < data.rowCount(); ++row) {
        QStringList fields;
        for (const QString &column : columns) {
            const QVariant value = data.value(row, column);
            // Nulls are tested before the type, because a null still carries a type and would
            // otherwise print as an empty text or a zero. A row of "101", null and 2.0 gives
            // "101|~|2".
            if (value.isNull())
                fields.append(QStringLiteral("~"));
            else if (value.metaType().id() == QMetaType::QDateTime)
                fields.append(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            else if (value.metaType().id() == QMetaType::Double)
                fields.append(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
            else
                fields.append(value.toString());
        }
        lines.append(fields.join(QLatin1Char('|')));
    }
    return lines;
}
