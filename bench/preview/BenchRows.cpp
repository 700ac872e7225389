/*
 * Reads a whole row source into one flat list at construction.
 */
#include "BenchRows.h"

namespace r209::bench {

BenchRows::BenchRows(const engine::RowSource &source)
    : m_rows(source.rowCount())
{
    for (int field = 0; field < source.fieldCount(); ++field)
        m_names << source.fieldName(field);
    m_values.reserve(m_rows * m_names.size());
    // Rows must be the outer loop: with 3 fields, value(2, 1) reads index 7.
    for (qsizetype row = 0; row < m_rows; ++row) {
        for (int field = 0; field < source.fieldCount(); ++field)
            m_values << source.value(row, field);
    }
}

} // namespace r209::bench
