#pragma once

#include <QDate>
#include <QString>

namespace r209 {

class DatabaseConnection;

// The statements the lot trace form hands to the search dialogs, values
// written in as literals (numbers and dates only).
class LotTraceSearches
{
public:
    // For the multiple-selection dialog: SEL, then one row per traceability
    // code the company shipped in the billing window (days included) with
    // its product, SIF, slaughter day and first and last billing day. Codes
    // the trace refuses ("-", "#####...") are left out.
    static QString codes(DatabaseConnection &connection, double company, const QDate &from, const QDate &to);
    // For the single-selection dialog: the products, code first.
    static QString products(DatabaseConnection &connection);
};

} // namespace r209
