#pragma once

#include <QObject>

namespace platform {
class Reachability;
}
namespace server {
class Connectivity;
class ExecutionQueueState;
} // namespace server

namespace board {

// How often the board's refresh asks the service. While it answers, every cycle; while its probe
// fails, cycles are skipped so that the gap doubles from one cycle up to one probe every five
// cycles (10 s), so a hospital's phones do not all hammer a service on its way back up. Every
// cycle again at the first answer, when the device's network changes and when the bearer makes
// a change.
class RefreshPace : public QObject {
public:
    static constexpr int maxGapCycles = 5;

    // Follows the probes' answers, the device's network and the bearer's queued writes; a call
    // replaces what an earlier one followed. Any of them may be none.
    void follow(const server::Connectivity *connectivity, const platform::Reachability *network,
                const server::ExecutionQueueState *queue);
    // Asked once per cycle that could probe: whether this one does.
    bool probeThisCycle();
    void noteProbe(bool answered);
    void reset();
    int failures() const { return m_failures; }

private:
    int m_failures = 0;  // probes failed in a row
    int m_skipLeft = 0;  // cycles still to skip
    int m_pending = -1;  // queued writes last seen
};

} // namespace board
