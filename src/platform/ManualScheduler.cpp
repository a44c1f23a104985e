/*
 * Runs timers against a simulated millisecond counter, on the caller's thread. Scheduling only
 * adds an entry with its due time; advance() and runPending() then pull out the earliest due
 * entry, one at a time, until none is left within their limit. The list is searched afresh for
 * each run, so tasks may add or stop entries meanwhile.
 */
#include "platform/ManualScheduler.h"

#include <algorithm>

namespace platform {

TimerHandle ManualScheduler::add(qint64 due, qint64 interval, std::function<void()> task)
{
    auto state = std::make_shared<TimerHandle::State>();
    m_entries.push_back({due, m_nextOrder++, interval, std::make_shared<std::function<void()>>(std::move(task)), state});
    return TimerHandle(state);
}

TimerHandle ManualScheduler::repeat(Duration interval, std::function<void()> task, bool runNow)
{
    // A zero interval would repeat forever inside one advance.
    const qint64 every = std::max<qint64>(1, interval.count());
    return add(runNow ? m_now : m_now + every, every, std::move(task));
}

TimerHandle ManualScheduler::once(Duration delay, std::function<void()> task)
{
    return add(m_now + std::max<qint64>(0, delay.count()), 0, std::move(task));
}

void ManualScheduler::advance(Duration by)
{
    const qint64 target = m_now + std::max<qint64>(0, by.count());
    while (runNextDueBy(target)) {
    }
    // Covers the time left after the last due task. With a 10 ms repeat from 0, advancing by 25
    // runs it at 10 and 20, then ends at 25 with the next run due at 30.
    moveTo(target);
}

void ManualScheduler::runPending()
{
    // Tasks added with no delay while this loop runs are run too, so a task that keeps
    // rescheduling itself at zero delay would never let it end.
    while (runNextDueBy(m_now)) {
    }
}

int ManualScheduler::pendingCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return e.state->active; }));
}

bool ManualScheduler::runNextDueBy(qint64 limit)
{
    // Stopping a handle only marks its state inactive; the entry itself is removed here.
    std::erase_if(m_entries, [](const Entry &e) { return !e.state->active; });
    auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (next == m_entries.end() || next->due > limit)
        return false;
    // Time moves before the task runs, so the task sees its own due time in nowMs() and on the
    // attached clock.
    moveTo(next->due);
    // The task may schedule or stop others, so keep it alive outside the list while it runs.
    const auto task = next->task;
    // The entry is settled before the call, because a task that schedules another can reallocate
    // the vector and leave `next` dangling.
    if (next->interval == 0) {
        next->state->active = false;
        m_entries.erase(next);
    } else {
        next->due += next->interval;
    }
    (*task)();
    return true;
}

void ManualScheduler::moveTo(qint64 ms)
{
    // Time never goes backwards.
    if (ms <= m_now)
        return;
    if (m_clock)
        m_clock->advanceMs(ms - m_now);
    m_now = ms;
}

} // namespace platform
