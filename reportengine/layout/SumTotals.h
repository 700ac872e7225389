#pragma once

#include <QHash>
#include <vector>

namespace r209::engine {

class Group;
class Report;
class RowSource;
class SumElement;

// The running values of a report's sum elements during one run.
class SumTotals
{
public:
    SumTotals(const Report &report, const RowSource &rows);

    // Adds the row's values to every sum.
    void add(qsizetype row);
    // Starts the sums that reset with `group` again from zero.
    void reset(const Group *group);
    double value(const SumElement *element) const;

    // The running values, to return to them later (a page laid out again).
    void saveTotals(std::vector<double> &totals) const;
    void restoreTotals(const std::vector<double> &totals);

private:
    struct Sum
    {
        const SumElement *element;
        int field;
        double total = 0;
    };
    const RowSource &m_rows;
    std::vector<Sum> m_sums;
    QHash<const SumElement *, std::size_t> m_index;
};

} // namespace r209::engine
