#include "RetryBackoff.h"

#include <algorithm>

namespace server {

platform::Duration RetryBackoff::afterFailure(const QDateTime &now)
{
    // A clock set back starts the count again rather than waiting on it.
    if (!m_firstFailure.isValid() || m_firstFailure > now)
        m_firstFailure = now;
    if (m_firstFailure.msecsTo(now) < patienceMs) {
        m_wait = shortWait;
        return m_wait;
    }
    m_wait = std::min(longestWait, std::max(shortWait, m_wait) * 2);
    const double spread = 0.8 + 0.4 * m_random.generateDouble();
    return platform::Duration(qint64(double(m_wait.count()) * spread));
}

void RetryBackoff::reset()
{
    m_firstFailure = QDateTime();
    m_wait = platform::Duration(0);
}

} // namespace server
