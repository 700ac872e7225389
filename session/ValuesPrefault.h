#pragma once

#include <QList>
#include <QVariant>

namespace r209 {

// Makes the memory ahead of a growing list of values present before the
// values are written there. The first write to each fresh page of the list
// is a page fault, a trap into the kernel, and under a hypervisor a trap can
// cost 10 us or more (11 us on the machine this was measured on): the 11 MB
// of values of a year's report are some 2,800 traps. One
// madvise(MADV_POPULATE_WRITE) makes a megabyte present in a single call;
// there it halved what the list's fresh pages cost, the hypervisor still
// taking its own fault at each page's first write. These are pages the list
// is about to write anyway, and no more than a step ahead is taken. A kernel
// without the call (before Linux 5.14) refuses it, and the pages fault one
// by one as before.
class ValuesPrefault
{
public:
    explicit ValuesPrefault(const QList<QVariant> &values);

    // Call after appending a row: when the values come within half a step of
    // the end of the present pages, the next step of the list's capacity is
    // made present.
    void ahead();

    // How far ahead of the last value the pages are made present.
    static constexpr quintptr StepBytes = quintptr(1) << 20;

private:
    const QList<QVariant> &m_values;
    const QVariant *m_buffer = nullptr;
    quintptr m_presentEnd = 0;
    bool m_refused = false;
};

} // namespace r209
