/*
 * Reads a whole query result through SQLite's C interface, on the connection that Qt's driver
 * already holds open. The statement is prepared, its parameters are bound, each column's type is
 * settled, and only then are rows stepped and their values appended to the data set. One reader
 * per column lives for the whole run and turns SQLite values into the column's type. Failures
 * leave as Error, and the owning statement pointer finalizes the statement on every way out after
 * a successful prepare.
 */
#include "dataset/SqliteDataSetReader.h"

#include "dataset/InternedColumnValues.h"
#include "base/Error.h"
#include "dataset/TypeMap.h"

#include <QByteArray>
#include <QSqlDriver>
#include <sqlite3.h>

#include <cerrno>

#include <memory>
#include <string_view>

namespace r209 {

namespace {

// Borrows the connection, which stays owned by the driver and must not be closed here. The type
// name is compared first because the cast below trusts it: the variant stores a sqlite3 pointer,
// so constData() is the address of that pointer and needs one more dereference. A closed database
// or another driver gives null, which canRead reports as false and read turns into an Error.
sqlite3 *handleOf(const QSqlDatabase &database)
{
    if (!database.isOpen() || !database.driver())
        return nullptr;
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

struct StatementDeleter
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Reads the connection's latest error, so it has to run before another SQLite call on the same
// connection replaces it.
[[noreturn]] void fail(sqlite3 *db)
{
    // Sorts and groupings past the cache go on in SQLite's temporary files:
    // a full disk there (or a file-size limit) says so, not "disk I/O error".
    const int system = sqlite3_system_errno(db);
    if (sqlite3_errcode(db) == SQLITE_FULL || system == ENOSPC || system == EFBIG || system == EDQUOT)
        throw Error(QStringLiteral("Não foi possível ler os dados do relatório: o disco está cheio "
                                   "(arquivos temporários da consulta)."));
    throw Error(QString::fromUtf8(sqlite3_errmsg(db)));
}

// Has to run before the first step, because SQLite refuses to bind on a statement that is already
// running.
void bind(sqlite3 *db, sqlite3_stmt *statement, const SqliteDataSetReader::Binding &binding)
{
    const int index = sqlite3_bind_parameter_index(statement, binding.name.toUtf8().constData());
    if (index == 0)
        return; // not used by this statement, as QSqlQuery ignores it too
    const QVariant &value = binding.value;
    int rc = SQLITE_OK;
    if (binding.isNull()) {
        rc = sqlite3_bind_null(statement, index);
    } else {
        // The whole-number types listed share the 64-bit call, so a Bool is sent as 0 or 1. Types
        // not listed are sent as their text.
        switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(statement, index, value.toDouble());
            break;
        default: {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local buffer is gone
            // before the statement is stepped.
            rc = sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(db);
}

// The type of a column as MemoryDataSet::read gives it: the declared type
// when one is named, otherwise the type map rules on SQLite's declared type.
QMetaType fieldType(sqlite3_stmt *statement, int column, const QList<QMetaType> &declaredTypes)
{
    // The declared list may be shorter than the result, or empty; columns past its end fall
    // through to the type map.
    if (column < declaredTypes.size() && declaredTypes[column].isValid())
        return declaredTypes[column];
    // A computed column has no declared type and gives null here. The empty text then matches no
    // rule and no affinity, so the type stays invalid and each value keeps its storage type.
    // NUMBER(4,0) gives a 16-bit integer, INTEGER a 64-bit one.
    const char *declaredText = sqlite3_column_decltype(statement, column);
    const QString declared = declaredText ? QString::fromUtf8(declaredText) : QString();
    const TypeMap::SourceColumn source = TypeMap::fromDeclaredType(declared);
    return TypeMap::metaTypeOf(TypeMap::map(source.source, source.precision, source.scale),
                               TypeMap::sqliteTypeOf(declared));
}

// A column's value as Qt's SQLite driver hands it over.
QVariant driverValue(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_value_blob(value));
        return QVariant(QByteArray(data, sqlite3_value_bytes(value)));
    }
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default: {
        // The text is fetched before its length, since the fetch may convert the value and the
        // byte count must describe the converted form. Passing the length also keeps any zero
        // bytes inside the text.
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        return QVariant(QString::fromUtf8(text, sqlite3_value_bytes(value)));
    }
    }
}

// Reads one column of every row; texts go through the column's text values.
class ColumnReader
{
public:
    explicit ColumnReader(QMetaType type)
        : m_type(type)
        , m_textual(type.id() == QMetaType::QString || type.id() == QMetaType::QDateTime)
        , m_texts(type, InternedColumnValues::stringValue)
    {
    }

    // Each sqlite3_column_* call takes the connection's lock; the value is
    // read through one sqlite3_value instead, which is safe here because
    // only this thread steps the statement while the row is read.
    QVariant read(sqlite3_stmt *statement, int column)
    {
        sqlite3_value *value = sqlite3_column_value(statement, column);
        // The storage class is asked for before any text is fetched, because a conversion leaves
        // SQLite's answer undefined.
        const int storage = sqlite3_value_type(value);
        // A null carries the column's type when there is one, and is otherwise a null string, as
        // in driverValue.
        if (storage == SQLITE_NULL)
            return m_type.isValid() ? QVariant(m_type) : QVariant(QMetaType::fromType<QString>());
        // Short cut for the plain numeric case: an integer 5 stored in a double column arrives as
        // 5.0 without a variant in between.
        if (m_type.id() == QMetaType::Double && (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT))
            return QVariant(sqlite3_value_double(value));
        // Storage may differ from the column's type from row to row, since SQLite types each value
        // and not the column.
        if (!m_textual || storage != SQLITE_TEXT)
            return MemoryDataSet::convert(driverValue(value), m_type);
        // The view points into SQLite's own memory, which lasts no longer than the current row.
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        return m_texts.value(std::string_view(text, std::size_t(sqlite3_value_bytes(value))));
    }

private:
    QMetaType m_type;
    bool m_textual;
    InternedColumnValues m_texts;
};

} // namespace

bool SqliteDataSetReader::canRead(const QSqlDatabase &database)
{
    return handleOf(database) != nullptr;
}

MemoryDataSet SqliteDataSetReader::read(const QSqlDatabase &database, const QString &statementText,
                                        const QList<Binding> &bindings, const QList<QMetaType> &declaredTypes)
{
    sqlite3 *db = handleOf(database);
    if (!db)
        throw Error(QStringLiteral("Driver SQLite sem acesso ao banco."));
    sqlite3_stmt *prepared = nullptr;
    const QByteArray text = statementText.toUtf8();
    // Only the first statement in the text is compiled. On failure SQLite leaves the pointer null,
    // so the finalize below does nothing and the error message is still there for fail.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &prepared, nullptr) != SQLITE_OK) {
        sqlite3_finalize(prepared);
        fail(db);
    }
    const Statement statement(prepared);
    // Preparing an empty text, or one with only comments, succeeds but yields no statement.
    if (!statement)
        throw Error(QStringLiteral("Comando SQL vazio."));
    for (const Binding &binding : bindings)
        bind(db, statement.get(), binding);

    MemoryDataSet set;
    const int columns = sqlite3_column_count(statement.get());
    std::vector<ColumnReader> readers;
    readers.reserve(std::size_t(columns));
    for (int i = 0; i < columns; ++i) {
        // Fields are filled before the first step, so a result without rows still has its columns.
        const QMetaType type = fieldType(statement.get(), i, declaredTypes);
        set.m_fields.append({QString::fromUtf8(sqlite3_column_name(statement.get(), i)), type});
        readers.emplace_back(type);
    }
    int rc;
    // Values go into one flat list, row after row. With 3 columns, the value at row 2, column 1
    // (both from 0) lands at index 2 * 3 + 1 = 7.
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i)
            set.m_values.append(readers[std::size_t(i)].read(statement.get(), i));
    }
    // The loop ends on any code other than a row. Only SQLITE_DONE means the result is complete;
    // otherwise the partly filled set is dropped with the exception.
    if (rc != SQLITE_DONE)
        fail(db);
    set.m_active = true;
    return set;
}

} // namespace r209
