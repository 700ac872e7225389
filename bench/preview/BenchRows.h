#pragma once

#include "reportengine/definition/RowSource.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace r209::bench {

// A copy of another row source held in memory, as a query result is held
// when the report starts: the benchmark times the preview, not the rows.
class BenchRows : public engine::RowSource
{
public:
    explicit BenchRows(const engine::RowSource &source);

    int fieldCount() const override { return int(m_names.size()); }
    QString fieldName(int field) const override { return m_names.at(field); }
    qsizetype rowCount() const override { return m_rows; }
    QVariant value(qsizetype row, int field) const override { return m_values.at(row * m_names.size() + field); }

private:
    QStringList m_names;
    qsizetype m_rows = 0;
    QList<QVariant> m_values;
};

} // namespace r209::bench
