#pragma once

#include "dataset/MemoryDataSet.h"
#include "dataset/StatementBinding.h"

#include <QList>
#include <QMetaType>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace r209 {

// Runs one statement on an SQLite connection straight through SQLite's own
// statement handle and reads every row into a MemoryDataSet. It gives the
// same values and types as MemoryDataSet::read over a QSqlQuery on the same
// connection, without the driver's row cache and the text round trip
// through UTF-16 and QVariant for every value. Equal texts in consecutive
// rows of a column share one string.
class SqliteDataSetReader
{
public:
    using Binding = StatementBinding;

    // True when `database` is an open SQLite connection this reader can use.
    static bool canRead(const QSqlDatabase &database);
    // Throws r209::Error with SQLite's message when the statement fails.
    static MemoryDataSet read(const QSqlDatabase &database, const QString &statement, const QList<Binding> &bindings,
                              const QList<QMetaType> &declaredTypes = {});
};

} // namespace r209
