#pragma once

#include <QStringList>
#include <chrono>

namespace platform {

class Log;

// The phone's vibration motor, for a warning the bearer must feel as well as hear (a code that
// is not the one asked for). On Android this is the system Vibrator service with a one-shot
// effect; a device without a motor ignores it.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void vibrate(std::chrono::milliseconds duration) = 0;
};

// A desktop has no motor: nothing moves, one log line says it would have.
class DesktopVibrator final : public Vibrator {
public:
    explicit DesktopVibrator(Log &log) : m_log(log) {}
    void vibrate(std::chrono::milliseconds duration) override;

private:
    Log &m_log;
};

// Test double: records each call's duration.
class FakeVibrator final : public Vibrator {
public:
    void vibrate(std::chrono::milliseconds duration) override { calls.append(int(duration.count())); }
    QList<int> calls;
};

} // namespace platform
