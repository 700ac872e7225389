#pragma once

#include "TableRowSource.h"

#include "reportengine/definition/Report.h"

#include <memory>

namespace r209::test {

// Made-up shipping rows: orders of ten products each, with weights.
// PEDIDO, CLIENTE, PRODUTO, DATA_ABATE, QUANTIDADE, PESO_LIQUIDO.
TableRowSource sampleRows(qsizetype rowCount);

// A banded report over sampleRows() that looks like a traceability listing:
// title and page number on every page, a header per order, one line per
// row, order totals and a grand total. About 45 rows fill an A4 page.
std::unique_ptr<engine::Report> makeSampleReport();

} // namespace r209::test
