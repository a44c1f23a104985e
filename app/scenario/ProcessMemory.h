#pragma once

// The process's own resident memory, for start-up figures: the scenario runner writes it into the
// log when an expectation first holds, so a harness can read the size at that moment rather than
// the peak at exit.

#include <QString>

namespace scenario {

struct ResidentMemory {
    qint64 currentKiB = -1; // VmRSS
    qint64 peakKiB = -1;    // VmHWM
};

// From /proc/self/status; -1 where the system does not tell.
ResidentMemory residentMemory();

// "VmRSS 61234 kB, VmHWM 62000 kB", the form the start-up harness reads.
QString describe(const ResidentMemory &memory);

} // namespace scenario
