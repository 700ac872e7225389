#pragma once

#include "dataset/MemoryDataSet.h"
#include "dataset/StatementBinding.h"

#include <QList>
#include <QMetaType>
#include <QString>

namespace r209 {

class DatabaseConnection;

// A report statement's rows read into memory through the database's own
// client library: reports read tens of thousands of rows, and the driver's
// row cache and per-value conversions cost more than the statement itself.
// A server session that is gone is replaced once (see
// DatabaseConnection::closeIfLost); other failures throw r209::Error.
class StatementRows
{
public:
    // `declaredTypes`: the columns' types by position (see the readers).
    static MemoryDataSet read(DatabaseConnection &connection, const QString &text, const QList<StatementBinding> &bindings,
                              const QList<QMetaType> &declaredTypes = {});
};

} // namespace r209
