#include "WakeupCounter.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QStringList>
#include <cstdlib>
#include <cxxabi.h>
#include <sys/resource.h>
#include <typeinfo>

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

// Qt's own helpers without a meta-object of their own (QFontCache) say QObject: their C++ name
// tells them apart.
QString ownerClass(const QObject *owner)
{
    const char *name = owner->metaObject()->className();
    if (qstrcmp(name, "QObject") != 0)
        return QString::fromLatin1(name);
    int status = 0;
    char *demangled = abi::__cxa_demangle(typeid(*owner).name(), nullptr, nullptr, &status);
    const QString real = status == 0 && demangled ? QString::fromLatin1(demangled) : QString::fromLatin1(name);
    std::free(demangled);
    return real;
}

// User and system time of all the process's threads.
double processorMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace

WakeupCounter::WakeupCounter()
    : m_cpuStartMs(processorMs()), m_loopStart(loopThreadSwitches()), m_processStart(processSwitches())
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
        ++m_timers[ownerClass(watched)];
    } else if (event->type() == QEvent::UpdateRequest) {
        ++m_frames; // a window's render loop is asked for a frame
    }
    return false;
}

QString WakeupCounter::summary() const
{
    QStringList kinds;
    for (const auto &[kind, count] : m_timers)
        kinds << QStringLiteral("%1 %2").arg(kind).arg(count);
    return QStringLiteral("%1 timer events (%2); loop thread woke %3 times; all threads %4; %5 frames; cpu %6 ms")
        .arg(m_timerEvents)
        .arg(kinds.isEmpty() ? QStringLiteral("none") : kinds.join(QStringLiteral(", ")))
        .arg(loopThreadSwitches() - m_loopStart)
        .arg(processSwitches() - m_processStart)
        .arg(m_frames)
        .arg(processorMs() - m_cpuStartMs, 0, 'f', 1);
}

} // namespace scenario
