#pragma once

#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <QtGlobal>
#include <vector>

namespace platform {

// Test scheduler: time moves only when the test says so. Due tasks run in time order, ties in the
// order they were scheduled; tasks scheduled by tasks run too when they fall inside the window.
// An attached FakeClock moves along with it.
class ManualScheduler final : public Scheduler {
public:
    explicit ManualScheduler(FakeClock *clock = nullptr) : m_clock(clock) {}
    TimerHandle repeat(Duration interval, std::function<void()> task, bool runNow = false) override;
    TimerHandle once(Duration delay, std::function<void()> task) override;

    void advance(Duration by);
    void runPending(); // what is due now, e.g. soon() and once(0)
    qint64 nowMs() const { return m_now; }
    int pendingCount() const;

private:
    struct Entry {
        qint64 due;
        quint64 order;
        qint64 interval; // 0: runs once
        std::shared_ptr<std::function<void()>> task;
        std::shared_ptr<TimerHandle::State> state;
    };
    TimerHandle add(qint64 due, qint64 interval, std::function<void()> task);
    bool runNextDueBy(qint64 limit);
    void moveTo(qint64 ms);

    FakeClock *m_clock;
    qint64 m_now = 0;
    quint64 m_nextOrder = 0;
    std::vector<Entry> m_entries;
};

} // namespace platform
