// The pages ahead of a growing list of values are in memory before the
// values get there, the values stay as written, and no more than a step
// ahead is taken.

#include "session/ValuesPrefault.h"

#include <QTest>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

using namespace r209;

namespace {

// Grows a list row by row, calls the prefault after each row and asks the kernel through mincore
// which pages past the list's end are in memory. Two ranges are checked each time: the pages up to
// half a step ahead must all be present, and in large buffers those beyond two steps must all be
// absent. The helpers round addresses to page bounds, count present pages and find out whether the
// kernel can populate pages at all; if it cannot, the case is skipped. The values are compared
// once the list is full.
const quintptr Page = quintptr(sysconf(_SC_PAGESIZE));

quintptr pageUp(quintptr address)
{
    // Relies on the page size being a power of two: with 4096, the address 4097 goes up to 8192
    // and 4096 stays.
    return (address + Page - 1) & ~(Page - 1);
}

quintptr pageDown(quintptr address)
{
    return address & ~(Page - 1);
}

// How many pages of [from, to), both page-aligned, are in memory.
qsizetype presentPages(quintptr from, quintptr to)
{
    // The addresses are unsigned, so a reversed range would wrap to a huge size below.
    if (to <= from)
        return 0;
    std::vector<unsigned char> present((to - from) / Page);
    // A failed call gives -1, which matches neither a wanted count nor 0, so the checks below fail
    // on it.
    if (mincore(reinterpret_cast<void *>(from), to - from, present.data()) != 0)
        return -1;
    // Only the lowest bit of each byte tells whether the page is present; the others are reserved.
    return std::count_if(present.begin(), present.end(), [](unsigned char p) { return (p & 1) != 0; });
}

// The headers may know the flag while the running kernel refuses it, so it is tried on one
// anonymous page.
bool kernelPopulates()
{
#ifdef MADV_POPULATE_WRITE
    void *probe = mmap(nullptr, Page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    const bool populates = madvise(probe, Page, MADV_POPULATE_WRITE) == 0;
    munmap(probe, Page);
    return populates;
#else
    return false;
#endif
}

} // namespace

class ValuesPrefaultTest : public QObject
{
    Q_OBJECT

private slots:
    void pagesAheadArePresent()
    {
        if (!kernelPopulates())
            QSKIP("This kernel cannot make pages present ahead of use.");
        constexpr int Columns = 21;
        constexpr int Rows = 30000; // 630,000 values, 20 MB: the list moves several times
        QList<QVariant> values;
        ValuesPrefault prefault(values);
        int moves = 0;
        int boundedChecks = 0;
        const QVariant *buffer = nullptr;
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < Columns; ++column)
                values.append(QVariant(row * Columns + column));
            prefault.ahead();
            // A new data pointer means a new buffer, which the prefault has to follow. The first
            // allocation counts as a move too, since buffer starts as null.
            if (values.constData() != buffer) {
                buffer = values.constData();
                ++moves;
            }
            const quintptr end = quintptr(values.constData() + values.size());
            const quintptr capacityEnd = quintptr(values.constData() + values.capacity());
            // Cut at the capacity and rounded down, so that a page shared with whatever follows
            // the buffer is not asked for.
            const quintptr ready = pageDown(std::min(end + ValuesPrefault::StepBytes / 2, capacityEnd));
            // When the end and the bound fall into the same page no whole page lies between them,
            // and none is wanted.
            const qsizetype wanted = ready > pageUp(end) ? qsizetype((ready - pageUp(end)) / Page) : 0;
            if (presentPages(pageUp(end), ready) != wanted)
                QFAIL(qPrintable(QStringLiteral("row %1: pages ahead of the values are missing").arg(row)));
            // Far ahead in a large, freshly mapped buffer nothing is taken yet.
            const quintptr beyond = pageUp(end + 2 * ValuesPrefault::StepBytes);
            // In smaller buffers the allocator may hand out pages used before, which are present
            // without any prefault.
            if (capacityEnd - quintptr(values.constData()) >= (quintptr(8) << 20) && pageDown(capacityEnd) > beyond) {
                ++boundedChecks;
                if (presentPages(beyond, pageDown(capacityEnd)) != 0)
                    QFAIL(qPrintable(QStringLiteral("row %1: pages far ahead were taken").arg(row)));
            }
        }
        QVERIFY2(moves > 3, "the list should have been reallocated along the way");
        // Shows that the upper bound was really tried and not passed over in each row.
        QVERIFY(boundedChecks > 0);
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (values.at(i).toInt() != int(i))
                QFAIL(qPrintable(QStringLiteral("value %1 changed").arg(i)));
        }
    }
};

QTEST_APPLESS_MAIN(ValuesPrefaultTest)
#include "tst_valuesprefault.moc"
