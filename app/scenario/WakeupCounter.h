#pragma once

#include <QObject>
#include <QString>
#include <map>

namespace scenario {

// Counts what wakes the process while it is meant to be idle: the timer events delivered on the
// event loop's thread (by the kind of object that owns the timer), and the times the loop's
// thread and all the process's threads went to sleep and were woken (the kernel's voluntary
// context switches).
class WakeupCounter : public QObject {
public:
    WakeupCounter();
    ~WakeupCounter() override;

    // "31 timer events (QTimer 30, QQuickTextInput 1); loop thread woke 95 times; all threads 180"
    QString summary() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::map<QString, int> m_timers;
    int m_timerEvents = 0;
    long long m_loopStart = 0;
    long long m_processStart = 0;
};

} // namespace scenario
