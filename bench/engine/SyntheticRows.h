#pragma once

#include "TableRowSource.h"

// A month of shipments of a large plant, made up the way the report query
// delivers them: sorted by order, SIF and product, lot entries already
// grouped and summed, QUEBRA_PRODUTO numbering each group's rows, held in
// memory as a query result is held.
struct SyntheticShape
{
    int orders = 3000;
    quint32 seed = 209;
    // When above 0, the first row's product has a description of this
    // many characters of words on every row it is on (a description
    // pasted from a document).
    qsizetype longDescription = 0;
};

// The rows of `shape`; `lotEntries` gets how many lot entries they stand for.
r209::test::TableRowSource syntheticRows(const SyntheticShape &shape, qsizetype *lotEntries);
