#pragma once

#include "platform/Scheduler.h"

#include <QObject>

namespace platform {

// Qt timers on the UI event loop. Every timer belongs to the scheduler and goes with it.
class QtScheduler final : public Scheduler {
public:
    QtScheduler() = default;
    TimerHandle repeat(Duration interval, std::function<void()> task, bool runNow = false) override;
    TimerHandle once(Duration delay, std::function<void()> task) override;

private:
    QObject m_owner;
};

} // namespace platform
