/*
 * Folds network changes, probe answers and write outcomes into two flags through update(), which
 * emits onlineChanged only when their conjunction flips; a second flag going down while already
 * offline passes silently.
 */
#include "Connectivity.h"

namespace server {

void Connectivity::update(bool reachable, bool answering)
{
    const bool before = online();
    m_reachable = reachable;
    m_answering = answering;
    if (online() != before)
        emit onlineChanged(online());
}

void Connectivity::setReachable(bool reachable)
{
    update(reachable, m_answering);
}

void Connectivity::noteProbe(bool answered)
{
    update(m_reachable, answered);
    emit probed(answered);
}

void Connectivity::noteWrite(bool accepted, bool answered)
{
    if (accepted)
        update(m_reachable, true);
    else if (!answered)
        update(m_reachable, false);
}

} // namespace server
