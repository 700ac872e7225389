#pragma once

#include "erpdb/DemoRandom.h"
#include "erpdb/DemoWriter.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

namespace r209 {

// A demo database of a Brazilian beef packer, made from a seed and today's
// date: plants with SIF numbers and logos, customers, manifests, orders and
// invoices over the current month and the HistoryMonths before it (and on
// each of the last RecentDays days for the plants the demo user may use),
// lots with their slaughter, expiry and production dates, production-table
// codes and quartering records. The same seed and day give the same database.
class DemoDatabase
{
public:
    // The most orders a demo database holds (10,000 orders make 28 MB in
    // about 5 s, so this is some 560 MB and two minutes). More is refused,
    // never capped.
    static constexpr int MaxOrders = 200000;
    // Today and the days before it on which every plant the demo user may
    // use has billed orders.
    static constexpr int RecentDays = 7;
    // Whole months billed before the current one.
    static constexpr int HistoryMonths = 12;

    struct Options
    {
        int orders = 2000;
        quint64 seed = 209;
        QDate today = QDate::currentDate();
        // The demo user's password and the role's password (the caller keeps
        // both in the client's settings).
        QString password;
        QString rolePassword;
        // Called before each order is written; it may throw to stop, and
        // the database being made is then removed (as on any failure).
        std::function<void()> poll;
    };

    struct Summary
    {
        QString user;
        int orders = 0;
        int lotEntries = 0;
        int quarterings = 0;
    };

    // Creates the database in `folder` (refusing one that already holds a
    // database), with the demo user DEMO and the passwords of `options`.
    static Summary create(const QString &folder, const Options &options);

    // The first day a demo made on `today` may bill on: the first of the
    // month HistoryMonths before today's.
    static QDate firstBillingDay(const QDate &today);

private:
    struct Batch
    {
        QVariant slaughterDay;
        QString expiryDay;
        QVariant sif;
        QVariant productionTableItem;
    };

    DemoDatabase(const QString &folder, const Options &options);

    void writeCompanies();
    void writeProducts();
    void writeCustomers();
    void writeOrders();
    // `invoiced`: always at least one numbered invoice.
    void writeOrder(int company, const QDate &day, const QVariant &manifest, bool invoiced);
    void writeInvoice(int company, int order, const QVariant &manifest, const QDate &day, bool numbered);
    void writeItem(int company, int order, int product, const QDate &day);
    void writeLotEntry(int company, int itemLot, int product, const QDate &production);
    void writeQuartering(int lotEntry, int product, const QDate &slaughter);
    Batch batchOf(int company, int product, const QDate &production);
    QDate randomDay();

    QDate m_today;
    int m_orderCount;
    std::function<void()> m_poll;
    DemoRandom m_random;
    DemoWriter m_writer;
    Summary m_summary;
    QList<int> m_customers;
    QHash<QString, Batch> m_batches;
    QHash<QString, int> m_slaughterLots;
    QHash<int, int> m_invoiceNumbers;
    int m_nextManifest = 8001;
    int m_nextOrder = 50001;
    int m_nextInvoice = 700001;
    int m_nextItem = 1;
    int m_nextItemLot = 1;
    int m_nextLotEntry = 1000001;
    int m_nextProductionItem = 1;
    int m_nextQuartering = 1;
    int m_nextSlaughter = 1;
    int m_nextSlaughterLot = 1;
};

} // namespace r209
