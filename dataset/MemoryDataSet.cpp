#include "dataset/MemoryDataSet.h"

#include "base/SqlErrorText.h"
#include "dataset/InternedColumnValues.h"
#include "dataset/DataSetBuilder.h"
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
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return {};
    auto *statement = *static_cast<sqlite3_stmt *const *>(handle.constData());
    const char *declared = statement ? sqlite3_column_decltype(statement, column) : nullptr;
    return declared ? QString::fromUtf8(declared) : QString();
}

} // namespace

MemoryDataSet::MemoryDataSet(QList<Field> fields, QList<QVariant> values)
    : m_fields(std::move(fields))
    , m_values(std::move(values))
    , m_active(true)
{
}

MemoryDataSet MemoryDataSet::read(QSqlQuery &query, const QList<QMetaType> &declaredTypes)
{
    DataSetBuilder builder(declaredTypes);
    const QSqlRecord record = query.record();
    const bool server = query.driver() && query.driver()->dbmsType() == QSqlDriver::PostgreSQL;
    for (int i = 0; i < record.count(); ++i) {
        builder.addColumn(record.fieldName(i), server ? TypeMap::serverTypeOf(record.field(i))
                                                      : TypeMap::embeddedTypeOf(declaredTypeOf(query, i)));
    }
    const int columns = builder.columnCount();
    // Date-time texts (the embedded driver's) convert once per distinct text.
    std::vector<InternedColumnValues> texts;
    texts.reserve(std::size_t(columns));
    for (int i = 0; i < columns; ++i)
        texts.emplace_back(builder.columnType(i));
    while (query.next()) {
        for (int i = 0; i < columns; ++i) {
            const QVariant value = query.value(i);
            const QMetaType type = builder.columnType(i);
            if (type.id() == QMetaType::QDateTime && value.metaType().id() == QMetaType::QString) {
                const QByteArray utf8 = value.toString().toUtf8();
                builder.append(texts[std::size_t(i)].value(std::string_view(utf8.constData(), std::size_t(utf8.size()))));
            } else {
                builder.append(convert(value, type));
            }
        }
    }
    if (query.lastError().isValid())
        throw Error(SqlErrorText::of(query.lastError()));
    return builder.finish();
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
    return value(row, column);
}

QVariant MemoryDataSet::convert(const QVariant &value, QMetaType type)
{
    return TypeMap::convert(value, type);
}

} // namespace r209
