#pragma once

#include "reports/r209/R209Parameters.h"
#include "dataset/MemoryDataSet.h"
#include "dataset/ResultColumn.h"
#include "dataset/StatementBinding.h"

#include <QStringList>

namespace r209 {

class DatabaseConnection;

// The report query: all rows of the R209 report for the given parameters,
// read whole into memory in the query's order, with the result columns
// typed as the report reads them (double, date-time, string).
class R209Query
{
public:
    // The 21 result columns, in order, upper case, with their types.
    static const QList<ResultColumn> &columns();
    // Their names.
    static const QStringList &columnNames();
    // The statement's parameters with the values `parameters` give them.
    static QList<StatementBinding> bindings(const R209Parameters &parameters);
    // Throws r209::Error with the database's message on failure.
    static MemoryDataSet open(DatabaseConnection &connection, const R209Parameters &parameters);
};

} // namespace r209
