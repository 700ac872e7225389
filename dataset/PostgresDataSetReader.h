#pragma once

#include "dataset/MemoryDataSet.h"
#include "dataset/StatementBinding.h"

#include <QList>
#include <QMetaType>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace r209 {

// Runs one statement on a PostgreSQL connection of Qt's QPSQL driver straight
// through libpq and reads every row into a MemoryDataSet. It gives the same
// values and types as MemoryDataSet::read over a QSqlQuery on the same
// connection, without the driver's per-value QVariant round trips: each
// value goes from libpq's text to the column's type in one step. Rows arrive
// one at a time (libpq's single-row mode), so the client never holds the
// whole result twice. Equal texts in consecutive rows of a column share one
// string.
//
// Named placeholders (":NAME") are sent as numbered parameters ($1, $2...)
// in text form, never written into the statement; a name used twice is one
// parameter. Date-times are sent and read as the database's text, as on the
// embedded database, so no time zone shift applies to them.
class PostgresDataSetReader
{
public:
    // A statement with its named placeholders numbered.
    struct NumberedStatement
    {
        QString text;      // the statement with $1, $2... in place of the names
        QStringList names; // names[n - 1] is the ":NAME" that $n stands for
    };

    // True when `database` is an open QPSQL connection this reader can use.
    static bool canRead(const QSqlDatabase &database);
    // Throws r209::Error with the server's message as SqlErrorText words it;
    // a statement stopped half way leaves the connection idle and usable.
    static MemoryDataSet read(const QSqlDatabase &database, const QString &statement,
                              const QList<StatementBinding> &bindings, const QList<QMetaType> &declaredTypes = {});

    // Numbers the placeholders of `statement`. Text inside quoted strings
    // (also E'' and dollar quoting), quoted identifiers and comments is left
    // as it is, and so are "::" casts.
    static NumberedStatement numbered(const QString &statement);
};

} // namespace r209
