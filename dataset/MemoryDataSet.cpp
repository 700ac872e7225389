/*
 * Reads an executed query to its end into one flat list of values, row after row, after settling a
 * type for each column. That type comes from the caller's list, else from the type map's server
 * rules on PostgreSQL, else from the type declared to SQLite. Lookups by name go through the
 * column's index to a place in the flat list, so fields and values must stay in step.
 */
#include "dataset/MemoryDataSet.h"

#include "base/SqlErrorText.h"
#include "dataset/InternedColumnValues.h"
#include "base/DateTimeValue.h"
#include "base/Error.h"
#include "dataset/TypeMap.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

#include <string_view>
#include <utility>
#include <vector>

namespace r209 {

namespace {

QString declaredTypeOf(const QSqlQuery &query, int column)
{
    // The handle's type name is checked before the cast below, since the cast reads the variant's
    // raw memory as a statement pointer. A column with no declared type, such as an expression,
    // gives an empty string.
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return {};
    auto *statement = *static_cast<sqlite3_stmt *const *>(handle.constData());
    const char *declared = statement ? sqlite3_column_decltype(statement, column) : nullptr;
    return declared ? QString::fromUtf8(declared) : QString();
}

} // namespace

MemoryDataSet MemoryDataSet::read(QSqlQuery &query, const QList<QMetaType> &declaredTypes)
{
    MemoryDataSet set;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        QMetaType type;
        // An invalid type in the list leaves its column to the rules below, so a caller can fix
        // the third column's type alone.
        if (i < declaredTypes.size() && declaredTypes[i].isValid()) {
            type = declaredTypes[i];
        } else if (query.driver() && query.driver()->dbmsType() == QSqlDriver::PostgreSQL) {
            type = TypeMap::serverTypeOf(record.field(i));
        } else {
            // Qt's SQLite driver reports INTEGER columns as int yet returns 64-bit
            // values, so the driver's own type is taken from SQLite's rules.
            const QString declared = declaredTypeOf(query, i);
            const TypeMap::SourceColumn source = TypeMap::fromDeclaredType(declared);
            type = TypeMap::metaTypeOf(TypeMap::map(source.source, source.precision, source.scale),
                                       TypeMap::sqliteTypeOf(declared));
        }
        set.m_fields.append({record.fieldName(i), type});
    }
    const int columns = int(set.m_fields.size());
    // Date-time texts (the embedded driver's) convert once per distinct text.
    std::vector<InternedColumnValues> texts;
    // One entry per column, also for those that never use it, so that the column's index finds its
    // own texts.
    texts.reserve(std::size_t(columns));
    for (const Field &field : std::as_const(set.m_fields))
        texts.emplace_back(field.type);
    while (query.next()) {
        for (int i = 0; i < columns; ++i) {
            const QVariant value = query.value(i);
            if (set.m_fields[i].type.id() == QMetaType::QDateTime && value.metaType().id() == QMetaType::QString) {
                const QByteArray utf8 = value.toString().toUtf8();
                set.m_values.append(texts[std::size_t(i)].value(std::string_view(utf8.constData(), std::size_t(utf8.size()))));
            } else {
                set.m_values.append(convert(value, set.m_fields[i].type));
            }
        }
    }
    // next() returns false both after the last row and on a failed fetch; only the error tells
    // them apart, and throwing here keeps a partial set from being returned.
    if (query.lastError().isValid())
        throw Error(SqlErrorText::of(query.lastError()));
    set.m_active = true;
    return set;
}

void MemoryDataSet::close()
{
    m_fields.clear();
    m_values.clear();
    m_active = false;
}

int MemoryDataSet::indexOf(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        // Case is ignored and the first match wins: with columns ID and id, either name gives 0.
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant MemoryDataSet::value(qsizetype row, const QString &name) const
{
    const int column = indexOf(name);
    if (column < 0)
        throw Error(QStringLiteral("Campo \"%1\" não encontrado.").arg(name));
    // The row isn't checked against rowCount(). With 3 fields, row 2 and column 1 read element 2 *
    // 3 + 1 = 7.
    return value(row, column);
}

QVariant MemoryDataSet::convert(const QVariant &value, QMetaType type)
{
    return TypeMap::convert(value, type);
}

} // namespace r209
