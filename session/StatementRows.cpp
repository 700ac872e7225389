/*
 * Reads all rows of a statement into memory with the reader that fits the connection's driver,
 * starting over once if the session turns out to be lost.
 */
#include "session/StatementRows.h"

#include "base/Error.h"
#include "dataset/PostgresDataSetReader.h"
#include "dataset/SqliteDataSetReader.h"
#include "session/DatabaseConnection.h"

namespace r209 {

MemoryDataSet StatementRows::read(DatabaseConnection &connection, const QString &text,
                                  const QList<StatementBinding> &bindings, const QList<QMetaType> &declaredTypes)
{
    for (bool retried = false;; retried = true) {
        // Asked for inside the loop, so that the second attempt uses the connection as it is after
        // closeIfLost(). The rows are returned only once a reader has finished, so a repeated read
        // cannot mix rows of two attempts.
        const QSqlDatabase database = connection.database();
        try {
            if (SqliteDataSetReader::canRead(database))
                return SqliteDataSetReader::read(database, text, bindings, declaredTypes);
            return PostgresDataSetReader::read(database, text, bindings, declaredTypes);
        } catch (const Error &) {
            if (!retried && connection.closeIfLost())
                continue;
            throw;
        }
    }
}

} // namespace r209
