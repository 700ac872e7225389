#include "reportengine/layout/SumTotals.h"

#include "reportengine/definition/Report.h"
#include "reportengine/definition/SumElement.h"

namespace r209::engine {

SumTotals::SumTotals(const Report &report, const RowSource &rows)
    : m_rows(rows)
{
    for (const Band *band : report.bands()) {
        for (const auto &element : band->elements()) {
            if (const auto *sum = dynamic_cast<const SumElement *>(element.get())) {
                m_index.insert(sum, m_sums.size());
                m_sums.push_back({sum, rows.indexOf(sum->field())});
            }
        }
    }
}

void SumTotals::add(qsizetype row)
{
    for (Sum &sum : m_sums) {
        if (sum.field < 0)
            continue;
        const QVariant value = m_rows.value(row, sum.field);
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

void SumTotals::saveTotals(std::vector<double> &totals) const
{
    totals.resize(m_sums.size());
    for (std::size_t i = 0; i < m_sums.size(); ++i)
        totals[i] = m_sums[i].total;
}

void SumTotals::restoreTotals(const std::vector<double> &totals)
{
    for (std::size_t i = 0; i < m_sums.size() && i < totals.size(); ++i)
        m_sums[i].total = totals[i];
}

} // namespace r209::engine
