/*
 * Measures how late the event loop runs queued calls: a helper thread has one call pending at a
 * time, and each answer may raise an atomic maximum that takeLongestMs reads and clears.
 */
#include "BlockWatch.h"

#include <algorithm>

namespace scenario {

using Clock = std::chrono::steady_clock;

// m_thread is declared last, so the mutex, the flags and m_loop exist before run() uses them.
BlockWatch::BlockWatch() : m_thread([this] { run(); })
{
}

BlockWatch::~BlockWatch()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    // The mutex is free again here, as run() must retake it to leave its wait.
    m_thread.join();
}

double BlockWatch::takeLongestMs()
{
    return double(m_longestNs.exchange(0)) / 1e6;
}

void BlockWatch::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
        if (!m_waiting) {
            m_waiting = true;
            const Clock::time_point postedAt = Clock::now();
            QMetaObject::invokeMethod(&m_loop, [this, postedAt] { answered(postedAt); }, Qt::QueuedConnection);
        }
        // Once answered, the next call goes a millisecond later; while not, the wait goes on.
        m_wake.wait_for(lock, std::chrono::milliseconds(1), [this] { return m_quit; });
    }
}

void BlockWatch::answered(Clock::time_point postedAt)
{
    const qint64 late = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - postedAt).count();
    qint64 longest = m_longestNs.load();
    while (late > longest && !m_longestNs.compare_exchange_weak(longest, late)) {
    }
    std::lock_guard lock(m_mutex);
    m_waiting = false;
}

} // namespace scenario
