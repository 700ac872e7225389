/*
 * Sums the rows as they pass, with one set of running sums per level and a last set for all rows.
 * A row's break values are compared with those of the row before it; groups that ended are closed
 * before the new row is counted. finish closes what is still open and appends the grand total, so
 * it belongs once, after the last add.
 */
#include "rowtables/TableTotals.h"

#include "reportengine/definition/RowSource.h"

namespace r209::exports {

// Rows and layout are held by reference and must outlive this object. A field with a negative
// index counts as an empty value later on.
TableTotals::TableTotals(const engine::RowSource &rows, const TableLayout &layout)
    : m_rows(rows), m_layout(layout)
{
    for (const TotalLevel &level : layout.totalLevels)
        m_breakFields.append(rows.indexOf(level.breakField));
    for (const QString &field : layout.summedFields)
        m_summedFields.append(rows.indexOf(field));
    // Two levels and three summed fields give three lists of three zeros, the last list for the
    // grand total.
    m_open.fill(QList<double>(m_summedFields.size(), 0.0), m_breakFields.size() + 1);
}

void TableTotals::add(qsizetype row)
{
    QList<QVariant> keys;
    for (int field : std::as_const(m_breakFields))
        keys.append(field >= 0 ? m_rows.value(row, field) : QVariant());
    if (m_last >= 0) {
        // The outermost level whose value changed closes, with all inside it.
        int changed = -1;
        for (int level = 0; level < keys.size() && changed < 0; ++level) {
            if (keys[level] != m_keys[level])
                changed = level;
        }
        if (changed >= 0) {
            // With levels 0, 1 and 2, a change at level 1 closes 2, then 1, and leaves 0 running.
            for (int level = int(keys.size()) - 1; level >= changed; --level)
                close(level);
        }
    }
    m_keys = keys;
    m_last = row;
    for (int s = 0; s < m_summedFields.size(); ++s) {
        const QVariant value = m_summedFields[s] >= 0 ? m_rows.value(row, m_summedFields[s]) : QVariant();
        if (value.isNull())
            continue;
        const double number = value.toDouble();
        for (QList<double> &open : m_open)
            open[s] += number;
    }
}

void TableTotals::close(int level)
{
    TotalRow total;
    total.level = level;
    total.caption = m_layout.totalLevels[level].caption;
    // m_keys still names the group that ended, because add replaces it only after closing.
    for (int k = 0; k < m_keys.size(); ++k)
        total.keys.append(k <= level ? m_keys[k] : QVariant());
    total.sums = m_open[level];
    m_open[level].fill(0.0);
    m_done.append(total);
}

void TableTotals::finish()
{
    // Without rows there is no group to close, and the result is a single grand total of zeros.
    if (m_last >= 0) {
        for (int level = int(m_breakFields.size()) - 1; level >= 0; --level)
            close(level);
    }
    TotalRow grand;
    grand.caption = m_layout.grandTotalCaption;
    grand.keys.fill(QVariant(), m_breakFields.size());
    grand.sums = m_open.last();
    m_done.append(grand);
}

} // namespace r209::exports
