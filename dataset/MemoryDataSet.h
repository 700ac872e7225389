#pragma once

#include <QList>
#include <QMetaType>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace r209 {

// A whole query result held in memory, in the query's order: the client-side
// data set that grids, lists and reports read.
class MemoryDataSet
{
public:
    struct Field
    {
        QString name;
        QMetaType type;
    };

    MemoryDataSet() = default;

    // Reads every row of an executed query. Column types follow the type map
    // rules unless `declaredTypes` names a type for the column (by position):
    // QDateTime converts database date-time text, double and integer types
    // convert numbers; a null stays null. Throws r209::Error on a fetch error.
    static MemoryDataSet read(QSqlQuery &query, const QList<QMetaType> &declaredTypes = {});

    bool isActive() const { return m_active; }
    void close();

    qsizetype rowCount() const { return m_fields.isEmpty() ? 0 : m_values.size() / m_fields.size(); }
    const QList<Field> &fields() const { return m_fields; }
    int indexOf(const QString &name) const;
    const QVariant &value(qsizetype row, int column) const { return m_values[row * m_fields.size() + column]; }
    QVariant value(qsizetype row, const QString &name) const;

    // Converts a driver value to `type` (see read()); an invalid type keeps
    // the value as the driver gave it.
    static QVariant convert(const QVariant &value, QMetaType type);

private:
    friend class SqliteDataSetReader;
    friend class PostgresDataSetReader;

    QList<Field> m_fields;
    QList<QVariant> m_values;
    bool m_active = false;
};

} // namespace r209
