#pragma once

#include "rowtables/ExportResult.h"
#include "rowtables/TableLayout.h"

class QIODevice;

namespace r209::engine {
class RowSource;
struct DocumentInfo;
} // namespace r209::engine

namespace r209::exports {

// Rows as an Excel workbook (libxlsxwriter). The first sheet holds one row
// per report row under a frozen header of captions: numbers as numbers and
// dates as dates, in the columns' number formats, columns as wide as their
// content. When the layout has totals, a second sheet lists them in the
// order a report prints them (each level's total after its rows, the grand
// total last), as plain values without formulas.
class XlsxWriter
{
public:
    static ExportResult write(QIODevice &out, const engine::RowSource &rows, const TableLayout &layout,
                              const engine::DocumentInfo &info, const RowProgress &progress = {});
};

} // namespace r209::exports
