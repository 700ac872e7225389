/*
 * Loads rows into the existing SQLite files of a folder through statements that are prepared once
 * and reused. The constructor leaves a transaction open on each file, insert() finds the file by
 * schema name, and closeAll() ends the transactions; commit() and the destructor differ only in
 * the flag they pass to it. Closed files keep a null handle, so a second closeAll() does nothing
 * and an insert after commit() throws.
 */
#include "erpdb/DemoWriter.h"

#include "erpdb/EmbeddedSchema.h"
#include "base/Error.h"

#include <QFile>
#include <sqlite3.h>

namespace r209 {

namespace {

void check(sqlite3 *handle, int rc, const QString &what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw Error(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(handle))));
}

void bind(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_bind_double(statement, index, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call; the local array is gone
        // before the statement is stepped.
        sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

} // namespace

DemoWriter::DemoWriter(const QString &folder)
{
    try {
        for (const QString &schema : EmbeddedSchema::schemaNames()) {
            // The map entry is made before the open, so closeAll() in the catch block also finds a
            // connection whose open or BEGIN failed.
            File &file = m_files[schema];
            const QByteArray path = QFile::encodeName(EmbeddedSchema::fileOf(folder, schema));
            const int rc = sqlite3_open_v2(path.constData(), &file.handle, SQLITE_OPEN_READWRITE, nullptr);
            check(file.handle, rc, QStringLiteral("Não foi possível abrir %1.db").arg(schema));
            // A demo database is rebuilt rather than recovered: skip the syncs.
            check(file.handle, sqlite3_exec(file.handle, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr), schema);
            check(file.handle, sqlite3_exec(file.handle, "BEGIN", nullptr, nullptr, nullptr), schema);
        }
    } catch (...) {
        // A constructor that throws gets no destructor call, so the files opened so far are closed
        // here.
        closeAll(false);
        throw;
    }
}

DemoWriter::~DemoWriter()
{
    closeAll(false);
}

DemoWriter::File &DemoWriter::fileOf(const QString &schema)
{
    const auto found = m_files.find(schema);
    if (found == m_files.end() || !found->handle)
        throw Error(QStringLiteral("Esquema desconhecido: %1").arg(schema));
    return *found;
}

void DemoWriter::insert(const QString &schema, const char *sql, const QVariantList &values)
{
    File &file = fileOf(schema);
    // The key is the pointer, not the text: pass a string literal, since a reused buffer would run
    // the statement cached for its address.
    sqlite3_stmt *&statement = file.statements[sql];
    if (!statement)
        check(file.handle, sqlite3_prepare_v2(file.handle, sql, -1, &statement, nullptr), QString::fromUtf8(sql));
    // SQLite counts placeholders from 1. Bindings outlive a reset, so a list shorter than the
    // placeholders would repeat values of an earlier row.
    for (int i = 0; i < values.size(); ++i)
        bind(statement, i + 1, values[i]);
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    // check() accepts SQLITE_ROW, so a statement that returns rows is turned into an error here.
    if (rc != SQLITE_DONE)
        check(file.handle, rc == SQLITE_ROW ? SQLITE_ERROR : rc, QString::fromUtf8(sql));
}

void DemoWriter::commit()
{
    closeAll(true);
}

void DemoWriter::closeAll(bool commit)
{
    QString failure;
    for (auto it = m_files.begin(); it != m_files.end(); ++it) {
        File &file = *it;
        if (!file.handle)
            continue;
        // sqlite3_close() refuses a connection that still has statements, so they are finalized
        // first.
        for (sqlite3_stmt *statement : std::as_const(file.statements))
            sqlite3_finalize(statement);
        file.statements.clear();
        const char *end = commit ? "COMMIT" : "ROLLBACK";
        // Files commit one by one: the first failure is kept for the throw while the loop goes on
        // to close the rest.
        if (sqlite3_exec(file.handle, end, nullptr, nullptr, nullptr) != SQLITE_OK && commit && failure.isEmpty())
            failure = QStringLiteral("%1: %2").arg(it.key(), QString::fromUtf8(sqlite3_errmsg(file.handle)));
        sqlite3_close(file.handle);
        file.handle = nullptr;
    }
    if (!failure.isEmpty())
        throw Error(failure);
}

} // namespace r209
