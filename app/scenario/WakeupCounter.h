#pragma once

#include <QObject>
#include <QString>
#include <map>

namespace scenario {

// Counts what wakes the process while it is meant to be idle: the timer events delivered on the
// event loop's thread (by the kind of object that owns the timer), the frames asked of its
// windows, the times the loop's thread and all the process's threads went to sleep and were
// woken (the kernel's voluntary context switches), and the processor time all threads used.
class WakeupCounter : public QObject {
public:
    WakeupCounter();
    ~WakeupCounter() override;

    // "31 timer events (QTimer 30, QQuickTextInput 1); loop thread woke 95 times; all threads 180;
    // 30 frames; cpu 41.2 ms"
    QString summary() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::map<QString, int> m_timers;
    int m_timerEvents = 0;
    int m_frames = 0;
    double m_cpuStartMs = 0;
    long long m_loopStart = 0;
    long long m_processStart = 0;
};

} // namespace scenario
