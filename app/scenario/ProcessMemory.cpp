/*
 * Picks two figures out of the kernel's status text for this process and formats them; a file that
 * does not open or a number that does not parse leaves -1 standing.
 */
#include "ProcessMemory.h"

#include <QFile>

namespace scenario {

ResidentMemory residentMemory()
{
    ResidentMemory memory;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return memory;
    // Lines look like "VmRSS:\t   61234 kB".
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        qint64 *into = line.startsWith("VmRSS:") ? &memory.currentKiB : line.startsWith("VmHWM:") ? &memory.peakKiB : nullptr;
        if (!into)
            continue;
        bool ok = false;
        // Both prefixes have six characters, so mid(6) starts after the colon and the first word
        // left is "61234".
        const qint64 kib = line.mid(6).trimmed().split(' ').value(0).toLongLong(&ok);
        if (ok)
            *into = kib;
    }
    return memory;
}

QString describe(const ResidentMemory &memory)
{
    return QStringLiteral("VmRSS %1 kB, VmHWM %2 kB").arg(memory.currentKiB).arg(memory.peakKiB);
}

} // namespace scenario
