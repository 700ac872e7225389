#pragma once

#include "reports/r209/R209Parameters.h"
#include "dataset/MemoryDataSet.h"

#include <QStringList>

namespace r209 {

class DatabaseConnection;

// The report query: all rows of the R209 report for the given parameters,
// read whole into memory in the query's order, with the result columns
// typed as the report reads them (double, date-time, string).
class R209Query
{
public:
    // The 21 result columns, in order, upper case.
    static const QStringList &columnNames();
    // Throws r209::Error with the database's message on failure.
    static MemoryDataSet open(DatabaseConnection &connection, const R209Parameters &parameters);
};

} // namespace r209
