/*
 * Keeps the table as one flat list: append() pads or cuts each row to the field count, which the
 * index arithmetic relies on.
 */
#include "TableRowSource.h"

namespace r209::test {

TableRowSource::TableRowSource(QStringList fields, const QList<QVariantList> &rows)
    : m_fields(std::move(fields))
{
    reserve(rows.size());
    for (const QVariantList &row : rows)
        append(row);
}

void TableRowSource::append(const QVariantList &row)
{
    for (qsizetype field = 0; field < m_fields.size(); ++field)
        m_values << row.value(field);
}

void TableRowSource::setValue(qsizetype row, int field, const QVariant &value)
{
    // With 3 fields, row 2 and field 1 give index 7; the row must have been appended before.
    m_values[row * m_fields.size() + field] = value;
}

void TableRowSource::reserve(qsizetype rows)
{
    m_values.reserve(rows * m_fields.size());
}

} // namespace r209::test
