/*
 * Spaces out the board's probes by counting cycles: noteProbe turns failures in a row into a
 * number of cycles to skip, probeThisCycle uses them up, and reset puts both counts back to zero.
 */
#include "RefreshPace.h"

#include "platform/Reachability.h"
#include "server/Connectivity.h"
#include "server/ExecutionQueueState.h"


namespace board {

void RefreshPace::follow(const server::Connectivity *connectivity, const platform::Reachability *network,
                         const server::ExecutionQueueState *queue)
{
    disconnect();
    if (connectivity)
        connect(connectivity, &server::Connectivity::probed, this, &RefreshPace::noteProbe);
    if (network)
        connect(network, &platform::Reachability::changed, this, &RefreshPace::reset);
    m_pending = queue ? queue->pending() : -1;
    if (queue)
        connect(queue, &server::ExecutionQueueState::pendingChanged, this, [this](int pending) {
            // More writes than before: the bearer has just done something.
            if (pending > m_pending)
                reset();
            // Kept on a fall too: after a drop from 3 to 0, a rise to 1 still resets.
            m_pending = pending;
        });
}

bool RefreshPace::probeThisCycle()
{
    if (m_skipLeft == 0)
        return true;
    --m_skipLeft;
    return false;
}

void RefreshPace::noteProbe(bool answered)
{
    if (answered) {
        reset();
        return;
    }
    // Gaps of 1, 2, 4, then 5 cycles: 2, 4, 8, then 10 s.
    ++m_failures;
    const int gap = m_failures >= 4 ? maxGapCycles : 1 << (m_failures - 1);
    // The probing cycle counts in the gap: a third failure gives gap 4, so three cycles are
    // skipped and the fourth probes.
    m_skipLeft = gap - 1;
}

void RefreshPace::reset()
{
    m_failures = 0;
    m_skipLeft = 0;
}

} // namespace board
