#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

// A stoppable handle of a timer. Copies share the timer; an empty handle stops nothing. A stopped
// task never runs again, and a one-shot task's handle goes inactive when it runs.
class TimerHandle {
public:
    struct State {
        bool active = true;
        std::function<void()> onStop; // lets a scheduler release its timer at once
    };
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    void stop()
    {
        if (!m_state || !m_state->active)
            return;
        m_state->active = false;
        if (auto release = std::exchange(m_state->onStop, nullptr))
            release();
    }
    bool active() const { return m_state && m_state->active; }

private:
    std::shared_ptr<State> m_state;
};

using Duration = std::chrono::milliseconds;

// Timers on the UI event loop. Nothing here blocks; a repeating timer runs its first call after
// one interval unless runNow is set, in which case the first call runs on the next turn of the
// loop.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual TimerHandle repeat(Duration interval, std::function<void()> task, bool runNow = false) = 0;
    virtual TimerHandle once(Duration delay, std::function<void()> task) = 0;
    // Runs the task on the next turn of the loop (a zero delay once).
    TimerHandle soon(std::function<void()> task) { return once(Duration(0), std::move(task)); }
};

} // namespace platform
