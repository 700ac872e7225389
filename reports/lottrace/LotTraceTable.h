#pragma once

#include "rowtables/TableLayout.h"

namespace r209 {

// The lot trace's lines as a table export writes them: the query's columns
// under their captions and formats, with totals per customer and over all.
class LotTraceTable
{
public:
    static const exports::TableLayout &layout();
    // The title a file of the trace carries.
    static QString title();
};

} // namespace r209
