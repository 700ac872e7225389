#pragma once

#include "reports/lottrace/LotTraceCriteria.h"
#include "dataset/MemoryDataSet.h"
#include "dataset/ResultColumn.h"
#include "dataset/StatementBinding.h"

#include <QStringList>

namespace r209 {

class DatabaseConnection;

// The lot recall trace: who received the lots the criteria name. Its lines
// are the R209 report's rows of those lots over the billing window (the same
// orders, invoice, SIF, dates, code and sums, from the same statement parts),
// with the customer's columns, the billing day and the expiry mark, ordered
// by customer, billing day and order, then as R209 orders an order's lines.
class LotTraceQuery
{
public:
    // The 28 result columns, in order, upper case, with their types.
    static const QList<ResultColumn> &columns();
    // Their names.
    static const QStringList &columnNames();
    // Throws r209::Error: criteria without a code or a slaughter or
    // production window, a code LotCode refuses, a company the user may not
    // use, or the database's message. Nothing found is an empty data set.
    static MemoryDataSet open(DatabaseConnection &connection, const LotTraceCriteria &criteria);

    // What open() runs, in the connection's dialect, with its values, after
    // the same checks: first the search of candidate lot entries through
    // indexes, then the statement of the lines over those candidates (which
    // statement() runs the search for). For plans and benchmarks.
    struct Statement
    {
        QString text;
        QList<StatementBinding> bindings;
    };
    static Statement candidateSearch(DatabaseConnection &connection, const LotTraceCriteria &criteria);
    static Statement statement(DatabaseConnection &connection, const LotTraceCriteria &criteria);
};

} // namespace r209
