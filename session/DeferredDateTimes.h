#pragma once

#include "session/MemoryDataSet.h"

#include <QList>
#include <QMetaType>
#include <QVariant>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace r209 {

// Converts the date-time texts of one read on a thread of its own while the
// reader goes on stepping through the rows. Each conversion to local time has
// the C library look at the zone file again; a year of orders has thousands
// of distinct stamps, and on their own thread those lookups overlap the
// database's work instead of adding to it. The reader stores a stand-in for
// each value and fill() puts the values in place once the rows are read.
class DeferredDateTimes
{
public:
    using Convert = QVariant (*)(std::string_view utf8, QMetaType type);

    DeferredDateTimes() = default;
    ~DeferredDateTimes();
    DeferredDateTimes(const DeferredDateTimes &) = delete;
    DeferredDateTimes &operator=(const DeferredDateTimes &) = delete;

    // A stand-in for what `convert` makes of the text; the thread starts with
    // the first one. Where no thread can start, the value itself.
    QVariant pending(std::string_view utf8, QMetaType type, Convert convert);
    // Waits for the conversions and replaces every stand-in in `values`, the
    // rows of `fields`. Rethrows what a conversion threw.
    void fill(QList<QVariant> &values, const QList<MemoryDataSet::Field> &fields);

private:
    struct Job
    {
        std::string text;
        QMetaType type;
        Convert convert;
    };

    void work();
    void finish();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Job> m_queued;   // guarded by m_mutex
    bool m_closing = false;      // guarded by m_mutex
    bool m_waiting = false;      // guarded by m_mutex
    int m_count = 0;             // stand-ins handed out, on the reader's thread
    bool m_inline = false;       // no thread could start, on the reader's thread
    std::vector<QVariant> m_results; // the thread's until it is joined
    std::exception_ptr m_failure;    // the thread's until it is joined
    std::thread m_thread;
};

} // namespace r209
