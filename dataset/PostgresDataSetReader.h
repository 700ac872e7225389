#pragma once

#include "dataset/MemoryDataSet.h"
#include "dataset/StatementBinding.h"

#include <QList>
#include <QMetaType>
#include <QString>

struct pg_conn;

namespace r209 {

// Runs one statement on a libpq connection and reads every row into a
// MemoryDataSet. It gives the same values and types as MemoryDataSet::read
// over a QSqlQuery of Qt's QPSQL driver, without the driver's per-value
// QVariant round trips: each value goes from libpq's text to the column's
// type in one step. The statement is unnamed (nothing prepared outlives it,
// which a transaction-mode connection pooler needs). Rows arrive
// one at a time (libpq's single-row mode), so the client never holds the
// whole result twice. Equal texts in consecutive rows of a column share one
// string.
//
// Named placeholders (":NAME") are sent as numbered parameters ($1, $2...)
// in text form, never written into the statement (PostgresPlaceholderLexer,
// PostgresParameters); a name used twice is one parameter. Each text that
// arrives becomes the driver's value (PostgresColumnValues). Date-times are
// sent and read as the database's text, as on the embedded database, so no
// time zone shift applies to them.
class PostgresDataSetReader
{
public:
    // Throws r209::Error with the server's message as SqlErrorText words it;
    // a statement stopped half way leaves the connection idle and usable.
    static MemoryDataSet read(pg_conn *connection, const QString &statement,
                              const QList<StatementBinding> &bindings, const QList<QMetaType> &declaredTypes = {});
};

} // namespace r209
