#pragma once

#include <QHash>
#include <vector>

namespace r209::engine {

class Group;
class Report;
class RowSource;
class SumElement;

// The running values of a report's sum elements during one run. A plain
// value: a copy keeps the totals of the moment, to return to them later
// (a page laid out again).
class SumTotals
{
public:
    // No sums: until the run starts.
    SumTotals() = default;
    SumTotals(const Report &report, const RowSource &rows);

    // Adds the row's values to every sum.
    void add(qsizetype row);
    // Starts the sums that reset with `group` again from zero.
    void reset(const Group *group);
    double value(const SumElement *element) const;

private:
    struct Sum
    {
        const SumElement *element;
        int field;
        double total = 0;
    };
    const RowSource *m_rows = nullptr;
    std::vector<Sum> m_sums;
    QHash<const SumElement *, std::size_t> m_index;
};

} // namespace r209::engine
