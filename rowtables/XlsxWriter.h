#pragma once

#include "base/Progress.h"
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
// total last), as plain values without formulas. The workbook is assembled
// in a scratch folder and read back whole before it goes into `out`.
// False when `progress` cancelled; throws r209::Error when the workbook
// cannot be made or written.
class XlsxWriter
{
public:
    static bool write(QIODevice &out, const engine::RowSource &rows, const TableLayout &layout,
                      const engine::DocumentInfo &info, const Progress &progress = {});
};

} // namespace r209::exports
