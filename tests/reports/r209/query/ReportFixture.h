#pragma once

#include "reports/r209/R209Parameters.h"
#include "dataset/MemoryDataSet.h"
#include "FixtureDatabase.h"

#include <QStringList>
#include <QVariant>

// A small ERP database for report tests. Its base holds company 1 (SIF 1234,
// products shown as ordered), customer 10, manifest 50, order 100 billed on
// 2024-03-05 with invoice 9001, products 1 ("101" Picanha) and 2 ("102"
// Contrafilé), and item 1000 of order 100 ordering product 1. Tests add lots
// and change whatever their case is about.
class ReportFixture : public FixtureDatabase
{
public:
    struct Lot
    {
        int id = 0;
        int item = 1000;
        int product = 1;
        QVariant productionTableCode; // adds an item_tabela_pcp row when set
        QVariant sif;
        QVariant slaughter = QStringLiteral("2024-03-01 00:00:00");
        QVariant expiry = QStringLiteral("2024-05-30 00:00:00");
        QVariant production = QStringLiteral("2024-03-02 00:00:00");
        QVariant quantity = 2.0;
        QVariant weight = 40.0;
        QVariant tare = 1.5;
        QVariant standardWeight;
    };

    ReportFixture();

    void addCompany(int code, const QVariant &sif, const QVariant &showShippedProduct, bool withParameters = true);
    void addCustomer(int code, const QVariantList &fields); // razao_social .. cidade, see cliente
    void addManifest(int manifest, int company, const QVariant &vehicle, const QVariant &trailer);
    void addOrder(int order, int company, int manifest, const QString &billed, int customer = 10);
    void addInvoice(int id, int order, const QVariant &number, const QString &issued = QStringLiteral("2024-03-05 08:00:00"));
    void addProduct(int sequence, const QVariant &code, const QString &description, const QString &classification = QStringLiteral("des"));
    void addItem(int item, int order, int product);
    // One lot entry on its own item_pedido_lote row; returns the entry's id.
    int addLot(Lot lot);
    // A quartering record of `lotEntry`, of a slaughter on `slaughterDay`.
    void addQuartering(int lotEntry, bool traced, const QString &slaughterDay, int product = 90);

    // The report through R209Query::open on a TGlobal_Library session.
    r209::MemoryDataSet report(const r209::R209Parameters &parameters);
    static r209::R209Parameters march5(double company = 1);

    // Rows as text, '|' between the chosen columns: numbers in shortest form,
    // date-times 'yyyy-MM-dd HH:mm:ss', null as '~'.
    static QStringList rows(const r209::MemoryDataSet &data, const QStringList &columns);

private:
    int m_nextLot = 1;
    int m_nextItemLot = 1;
    int m_nextRecord = 1;
};
