/*
 * Keeps a running total per sum element: the constructor finds them in the report's bands and
 * looks up their fields, add() feeds in rows and reset() clears those tied to a group.
 */
#include "reportengine/layout/SumTotals.h"

#include "reportengine/definition/Report.h"
#include "reportengine/definition/SumElement.h"

namespace r209::engine {

SumTotals::SumTotals(const Report &report, const RowSource &rows)
    : m_rows(&rows)
{
    for (const Band *band : report.bands()) {
        for (const auto &element : band->elements()) {
            if (const auto *sum = dynamic_cast<const SumElement *>(element.get())) {
                // A position, not a pointer, so that a copy's index leads to the copy's own
                // totals.
                m_index.insert(sum, m_sums.size());
                m_sums.push_back({sum, rows.indexOf(sum->field())});
            }
        }
    }
}

void SumTotals::add(qsizetype row)
{
    for (Sum &sum : m_sums) {
        // With a negative field index there is nothing to read, and the sum stays at zero.
        if (sum.field < 0)
            continue;
        const QVariant value = m_rows->value(row, sum.field);
        if (!value.isNull())
            sum.total += value.toDouble();
    }
}

void SumTotals::reset(const Group *group)
{
    for (Sum &sum : m_sums) {
        if (sum.element->resetGroup() == group)
            sum.total = 0;
    }
}

double SumTotals::value(const SumElement *element) const
{
    const auto found = m_index.constFind(element);
    return found == m_index.constEnd() ? 0.0 : m_sums[*found].total;
}

} // namespace r209::engine
