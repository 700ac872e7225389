#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace r209 {

// What the lot recall trace looks for: the lots of one or more printed
// traceability codes and/or of a slaughter or production window, narrowed by
// SIF, product, billing window and expiry. Null dates leave their end open.
struct LotTraceCriteria
{
    int company = 0;
    QStringList codes;          // traceability codes exactly as the R209 report prints them
    int sif = 0;                // 0: any SIF
    QString product;            // codigo_produto; empty: any product
    QDate slaughterFrom, slaughterTo;     // null: open end
    QDate productionFrom, productionTo;   // null: open end
    QDate billingFrom, billingTo;         // null: the whole history
    bool unexpiredOnly = false; // only lines with expiry on or after `today`
    QDate today;                // the server's date: expiry mark and filter are measured against it

    bool hasSlaughterWindow() const { return slaughterFrom.isValid() || slaughterTo.isValid(); }
    bool hasProductionWindow() const { return productionFrom.isValid() || productionTo.isValid(); }
};

} // namespace r209
