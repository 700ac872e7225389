/*
 * Tracks the address up to which the list's buffer is already populated, and moves it on with one
 * madvise call whenever the values come near it. A single failed call turns the object off for
 * good, so the kernel is not asked again.
 */
#include "session/ValuesPrefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace r209 {

namespace {

quintptr pageSize()
{
    static const quintptr size = quintptr(sysconf(_SC_PAGESIZE));
    return size;
}

quintptr pageUp(quintptr address)
{
    return (address + pageSize() - 1) & ~(pageSize() - 1);
}

quintptr pageDown(quintptr address)
{
    return address & ~(pageSize() - 1);
}

} // namespace

ValuesPrefault::ValuesPrefault(const QList<QVariant> &values)
    : m_values(values)
{
}

void ValuesPrefault::ahead()
{
#ifdef MADV_POPULATE_WRITE
    if (m_refused)
        return;
    const QVariant *buffer = m_values.constData();
    const quintptr end = quintptr(buffer + m_values.size());
    if (buffer != m_buffer) {
        // A new or moved buffer: only the pages written so far are known present.
        m_buffer = buffer;
        m_presentEnd = end;
    }
    if (m_presentEnd >= end + StepBytes / 2)
        return;
    const quintptr from = pageUp(std::max(m_presentEnd, end));
    // Both ends are rounded inwards, so the range holds only whole pages within the list's
    // capacity; a smaller remainder leaves nothing to do.
    const quintptr to = pageDown(std::min(from + StepBytes, quintptr(buffer + m_values.capacity())));
    if (to <= from)
        return;
    if (madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE) != 0) {
        m_refused = true;
        return;
    }
    m_presentEnd = to;
#endif
}

} // namespace r209
