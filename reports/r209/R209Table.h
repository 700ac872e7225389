#pragma once

#include "rowtables/TableLayout.h"

#include <QDate>

namespace r209 {

// The R209 rows as a table for spreadsheets and CSV: the query's 21
// columns under readable captions (the report's column headings where it
// has them), with the report's display formats, and the totals the report
// prints per product, SIF code and order and for the whole report.
class R209Table
{
public:
    static const exports::TableLayout &layout();
    // The name a saved report gets: "R209 01-12-2026 a 15-12-2026".
    static QString fileBaseName(const QDate &from, const QDate &to);
};

} // namespace r209
