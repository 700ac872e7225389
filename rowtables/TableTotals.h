#pragma once

#include "rowtables/TableLayout.h"

#include <QList>
#include <QVariant>

namespace r209::engine {
class RowSource;
}

namespace r209::exports {

// One total: its level (0 = outermost, -1 = over all rows), the caption,
// the values of the break fields that name it (outer levels first; inner
// ones empty) and the sums.
struct TotalRow
{
    int level = -1;
    QString caption;
    QList<QVariant> keys;
    QList<double> sums;
};

// The totals a banded report prints for nested groups, computed from the
// rows in order: each level's total when its break field or an outer one
// changes (innermost first), the grand total at the end. Empty values add
// nothing.
class TableTotals
{
public:
    TableTotals(const engine::RowSource &rows, const TableLayout &layout);

    // Rows must be added in order, each once.
    void add(qsizetype row);
    void finish();

    const QList<TotalRow> &rows() const { return m_done; }

private:
    void close(int level);

    const engine::RowSource &m_rows;
    const TableLayout &m_layout;
    QList<int> m_breakFields;
    QList<int> m_summedFields;
    QList<QList<double>> m_open;   // per level, then the grand total last
    QList<QVariant> m_keys;        // break values of the current groups
    qsizetype m_last = -1;
    QList<TotalRow> m_done;
};

} // namespace r209::exports
