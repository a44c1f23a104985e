#include "platform/QtScheduler.h"

#include <QPointer>
#include <QTimer>

namespace platform {

namespace {

// Stopping a handle stops its timer at once and frees it; a timeout already queued for it still
// finds the handle inactive and does nothing.
std::shared_ptr<TimerHandle::State> stateFor(QTimer *timer)
{
    auto state = std::make_shared<TimerHandle::State>();
    QPointer<QTimer> guard(timer);
    state->onStop = [guard] {
        if (guard) {
            guard->stop();
            guard->deleteLater();
        }
    };
    return state;
}

} // namespace

TimerHandle QtScheduler::repeat(Duration interval, std::function<void()> task, bool runNow)
{
    auto *timer = new QTimer(&m_owner);
    timer->setInterval(interval);
    auto state = stateFor(timer);
    auto shared = std::make_shared<std::function<void()>>(std::move(task));
    auto tick = [state, shared] {
        if (state->active)
            (*shared)();
    };
    QObject::connect(timer, &QTimer::timeout, timer, tick);
    timer->start();
    if (runNow)
        QTimer::singleShot(0, timer, tick);
    return TimerHandle(state);
}

TimerHandle QtScheduler::once(Duration delay, std::function<void()> task)
{
    auto *timer = new QTimer(&m_owner);
    timer->setSingleShot(true);
    timer->setInterval(delay);
    auto state = stateFor(timer);
    QObject::connect(timer, &QTimer::timeout, timer, [state, timer, task = std::move(task)] {
        if (!state->active)
            return;
        state->active = false;
        state->onStop = nullptr;
        timer->deleteLater(); // after this call returns, so the task stays alive while it runs
        task();
    });
    timer->start();
    return TimerHandle(state);
}

} // namespace platform
