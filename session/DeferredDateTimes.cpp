#include "session/DeferredDateTimes.h"

#include <system_error>
#include <utility>

namespace r209 {

namespace {

// Texts handed over per wake-up of the thread: a wake-up per text would cost
// the reader a system call each, about what the conversion itself costs.
constexpr std::size_t BatchSize = 256;

} // namespace

DeferredDateTimes::~DeferredDateTimes()
{
    finish();
}

QVariant DeferredDateTimes::pending(std::string_view utf8, QMetaType type, Convert convert)
{
    if (!m_thread.joinable() && !m_inline) {
        try {
            m_thread = std::thread(&DeferredDateTimes::work, this);
        } catch (const std::system_error &) {
            // No thread to be had (a process at its limit): convert here.
            m_inline = true;
        }
    }
    if (m_inline)
        return convert(utf8, type);
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        m_queued.push_back({std::string(utf8), type, convert});
        wake = m_waiting && m_queued.size() >= BatchSize;
    }
    if (wake)
        m_wake.notify_one();
    // A whole number: a date-time column holds nothing else of that type.
    // (No type of our own: Qt keeps a registered type past the unloading of
    // the plug-in that registered it, and a reloaded plug-in would meet the
    // stale registration.)
    return QVariant(qlonglong(m_count++));
}

void DeferredDateTimes::fill(QList<QVariant> &values, const QList<MemoryDataSet::Field> &fields)
{
    finish();
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    if (m_count == 0 || fields.isEmpty())
        return;
    QList<qsizetype> dateColumns;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields[i].type.id() == QMetaType::QDateTime)
            dateColumns.append(i);
    }
    const qsizetype columns = fields.size();
    for (qsizetype row = 0; row + columns <= values.size(); row += columns) {
        for (const qsizetype column : dateColumns) {
            QVariant &value = values[row + column];
            if (value.metaType().id() == QMetaType::LongLong)
                value = m_results[std::size_t(value.toLongLong())];
        }
    }
}

void DeferredDateTimes::finish()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void DeferredDateTimes::work()
{
    std::vector<Job> batch;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_waiting = true;
            m_wake.wait(lock, [this] { return m_closing || !m_queued.empty(); });
            m_waiting = false;
            if (m_queued.empty())
                return;
            batch.clear();
            batch.swap(m_queued);
        }
        // After a failure the rest is only drained: fill() rethrows it.
        if (m_failure)
            continue;
        try {
            for (const Job &job : batch)
                m_results.push_back(job.convert(job.text, job.type));
        } catch (...) {
            m_failure = std::current_exception();
        }
    }
}

} // namespace r209
