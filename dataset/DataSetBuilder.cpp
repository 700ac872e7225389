/*
 * Collects fields and a flat, row-ordered value list, then moves both into the data set. The
 * declared types survive finish(), so they apply again to a next set.
 */
#include "dataset/DataSetBuilder.h"

#include <utility>

namespace r209 {

DataSetBuilder::DataSetBuilder(const QList<QMetaType> &declaredTypes)
    : m_declaredTypes(declaredTypes)
{
}

QMetaType DataSetBuilder::addColumn(const QString &name, QMetaType ownType)
{
    // Taken before the append, the size is the new column's index.
    const qsizetype position = m_fields.size();
    const QMetaType type = position < m_declaredTypes.size() && m_declaredTypes[position].isValid()
                               ? m_declaredTypes[position]
                               : ownType;
    m_fields.append({name, type});
    return type;
}

MemoryDataSet DataSetBuilder::finish()
{
    // A row cut short would shift every later value into the wrong column.
    Q_ASSERT(m_fields.isEmpty() || m_values.size() % m_fields.size() == 0);
    return MemoryDataSet(std::exchange(m_fields, {}), std::exchange(m_values, {}));
}

} // namespace r209
