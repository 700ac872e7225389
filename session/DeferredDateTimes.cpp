#include "session/DeferredDateTimes.h"

#include <system_error>
#include <utility>

namespace r209 {

namespace {

// Texts handed over per wake-up of the thread: a wake-up per text would cost
// the reader a system call each, about what the conversion itself costs.
constexpr std::size_t BatchSize = 256;

// The stand-in for a value being converted: its place in the results.
struct PendingDateTime
{
    int index = 0;
};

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
    return QVariant::fromValue(PendingDateTime{m_count++});
}

void DeferredDateTimes::fill(QList<QVariant> &values)
{
    finish();
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    if (m_count == 0)
        return;
    const QMetaType pendingType = QMetaType::fromType<PendingDateTime>();
    for (QVariant &value : values) {
        if (value.metaType() == pendingType)
            value = m_results[std::size_t(value.value<PendingDateTime>().index)];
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
