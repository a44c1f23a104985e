#pragma once

// The machine's load average, printed beside a benchmark's figures: the machine is shared, and a
// figure means little without the load it was taken under.

#include <QString>
#include <cstdlib>

namespace benchsupport {

// "1.23 0.98 0.75" (1, 5 and 15 minutes), or "unknown".
inline QString loadAverage()
{
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) != 3)
        return QStringLiteral("unknown");
    return QStringLiteral("%1 %2 %3").arg(load[0], 0, 'f', 2).arg(load[1], 0, 'f', 2).arg(load[2], 0, 'f', 2);
}

} // namespace benchsupport
