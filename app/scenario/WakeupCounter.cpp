#include "WakeupCounter.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QStringList>

namespace scenario {
namespace {

// "voluntary_ctxt_switches:\t42" of one status file.
long long voluntarySwitches(const QString &statusFile)
{
    QFile status(statusFile);
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(24).trimmed().toLongLong();
    return 0;
}

long long loopThreadSwitches()
{
    return voluntarySwitches(QStringLiteral("/proc/thread-self/status"));
}

// Threads that ended meanwhile take their count with them; the figure is a floor.
long long processSwitches()
{
    long long sum = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        sum += voluntarySwitches(tasks.filePath(task + QStringLiteral("/status")));
    return sum;
}

} // namespace

WakeupCounter::WakeupCounter() : m_loopStart(loopThreadSwitches()), m_processStart(processSwitches())
{
    QCoreApplication::instance()->installEventFilter(this);
}

WakeupCounter::~WakeupCounter()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool WakeupCounter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Timer) {
        ++m_timerEvents;
        ++m_timers[QString::fromLatin1(watched->metaObject()->className())];
    }
    return false;
}

QString WakeupCounter::summary() const
{
    QStringList kinds;
    for (const auto &[kind, count] : m_timers)
        kinds << QStringLiteral("%1 %2").arg(kind).arg(count);
    return QStringLiteral("%1 timer events (%2); loop thread woke %3 times; all threads %4")
        .arg(m_timerEvents)
        .arg(kinds.isEmpty() ? QStringLiteral("none") : kinds.join(QStringLiteral(", ")))
        .arg(loopThreadSwitches() - m_loopStart)
        .arg(processSwitches() - m_processStart);
}

} // namespace scenario
