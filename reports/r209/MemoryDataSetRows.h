#pragma once

#include "reportengine/definition/RowSource.h"
#include "dataset/MemoryDataSet.h"

namespace r209 {

// A query result held in memory, read by the report engine.
class MemoryDataSetRows : public engine::RowSource
{
public:
    // `dataSet` must outlive this object.
    explicit MemoryDataSetRows(const MemoryDataSet &dataSet) : m_dataSet(dataSet) {}

    int fieldCount() const override { return int(m_dataSet.fields().size()); }
    QString fieldName(int field) const override { return m_dataSet.fields().at(field).name; }
    qsizetype rowCount() const override { return m_dataSet.rowCount(); }
    QVariant value(qsizetype row, int field) const override { return m_dataSet.value(row, field); }

private:
    const MemoryDataSet &m_dataSet;
};

} // namespace r209
