/*
 * Copies the tables of an embedded SQLite folder into the PostgreSQL server, schema by schema.
 * copyFolder() opens the folder under a connection name of its own and lists each schema's tables;
 * copyTable() streams one table through COPY, with copyText() encoding each value. The target
 * tables must already exist with the same names and columns.
 */
#include "erpdb/PostgresDemoLoad.h"

#include "base/Error.h"
#include "base/SqlErrorText.h"
#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/EmbeddedSchema.h"
#include "erpdb/PostgresAdmin.h"
#include "erpdb/PostgresConnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <atomic>

namespace r209 {

namespace {

// Numbers the source connections: Qt's connection names are shared by the whole process, so each
// load needs another one.
std::atomic<int> copies{0};

// One value in COPY's text format.
QByteArray copyText(const QVariant &value)
{
    // Tested first, since a null variant would otherwise turn into 0 or an empty string. A text
    // that reads \N has its backslash doubled below and stays a text.
    if (value.isNull())
        return QByteArrayLiteral("\\N");
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QByteArray::number(value.toLongLong());
    case QMetaType::Double:
        // 17 significant digits bring a double back unchanged.
        return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        // COPY takes off one backslash, so \\x01ff in the stream reaches the column as \x01ff,
        // bytea's hex form.
        return QByteArrayLiteral("\\\\x") + value.toByteArray().toHex();
    default:
        break;
    }
    QByteArray text = value.toString().toUtf8();
    // Backslashes before the rest, or those of the \t, \n and \r escapes would be doubled.
    text.replace('\\', "\\\\");
    text.replace('\t', "\\t");
    text.replace('\n', "\\n");
    text.replace('\r', "\\r");
    return text;
}

void copyTable(const PostgresAdmin &admin, QSqlDatabase &source, const QString &schema, const QString &table)
{
    QSqlQuery rows(source);
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral("SELECT * FROM %1.%2").arg(schema, table)))
        throw Error(SqlErrorText::of(rows.lastError()));
    // Naming the columns ties each value to its column even where the server's table orders them
    // differently.
    QStringList columns;
    const QSqlRecord record = rows.record();
    for (int i = 0; i < record.count(); ++i)
        columns.append(record.fieldName(i));
    admin.db().copyIn(QStringLiteral("%1.%2(%3)").arg(schema, table, columns.join(QStringLiteral(", "))),
                    [&](QByteArray &buffer) {
                        if (!rows.next())
                            return false;
                        for (int i = 0; i < columns.size(); ++i) {
                            if (i > 0)
                                buffer.append('\t');
                            buffer.append(copyText(rows.value(i)));
                        }
                        buffer.append('\n');
                        return true;
                    });
}

} // namespace

void PostgresDemoLoad::copyFolder(const PostgresAdmin &admin, const QString &folder)
{
    const QString sourceName = QStringLiteral("r209-copy-source-%1").arg(++copies);
    try {
        QSqlDatabase source = EmbeddedDatabase::openAdmin(sourceName, folder);
        // The server keeps its own logons, role secret and clock row.
        admin.run(QStringLiteral("DELETE FROM zovek.relogio"), QStringLiteral("zovek.relogio"));
        for (const QString &schema : EmbeddedSchema::schemaNames()) {
            QSqlQuery tables(source);
            if (!tables.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' ORDER BY name").arg(schema)))
                throw Error(SqlErrorText::of(tables.lastError()));
            QStringList names;
            while (tables.next())
                names.append(tables.value(0).toString());
            for (const QString &table : std::as_const(names)) {
                // The server's rows in these two tables stay as they are. zovek.relogio is not
                // skipped, hence the DELETE above.
                if (schema == QLatin1String("zovek") && (table == QLatin1String("usuario") || table == QLatin1String("papel")))
                    continue;
                copyTable(admin, source, schema, table);
            }
        }
        // Gives the planner statistics for the rows just loaded.
        admin.run(QStringLiteral("ANALYZE"), QStringLiteral("ANALYZE"));
    } catch (...) {
        // The source handle and its queries ended with the try block, so none is still in use when
        // the connection closes.
        EmbeddedDatabase::close(sourceName);
        throw;
    }
    EmbeddedDatabase::close(sourceName);
}

} // namespace r209
