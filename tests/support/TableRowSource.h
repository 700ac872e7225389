#pragma once

#include "reportengine/definition/RowSource.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace r209::test {

// Rows made up by a test or a benchmark: named fields and a table of
// values, held in memory the way a query result is held when a report
// starts. The one row source of tests and benchmarks.
class TableRowSource : public engine::RowSource
{
public:
    explicit TableRowSource(QStringList fields, const QList<QVariantList> &rows = {});

    // Adds a row: values in field order; fields past the end of `row` are
    // empty (null), values past the last field are dropped.
    void append(const QVariantList &row);
    void setValue(qsizetype row, int field, const QVariant &value);
    void reserve(qsizetype rows);

    int fieldCount() const override { return int(m_fields.size()); }
    QString fieldName(int field) const override { return m_fields.at(field); }
    qsizetype rowCount() const override { return m_fields.isEmpty() ? 0 : m_values.size() / m_fields.size(); }
    QVariant value(qsizetype row, int field) const override { return m_values.at(row * m_fields.size() + field); }

private:
    QStringList m_fields;
    // Row after row, one value per field: no list per row to allocate.
    QList<QVariant> m_values;
};

} // namespace r209::test
