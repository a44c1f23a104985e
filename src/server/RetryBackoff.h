#pragma once

#include "platform/Scheduler.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace server {

// The wait before the head write is tried again. For the first 5 s of failures in a row it is
// 0.2 s, so a short outage costs the bearer nothing; after that it doubles at each failure up to
// 10 s, spread ±20% at random, so that many phones waiting on a service that is down do not all
// knock at once while it comes back.
class RetryBackoff {
public:
    static constexpr platform::Duration shortWait{200};
    static constexpr platform::Duration longestWait{10'000};
    static constexpr qint64 patienceMs = 5'000;

    explicit RetryBackoff(quint32 seed) : m_random(seed) {}
    platform::Duration afterFailure(const QDateTime &now);
    // Back to the short wait: a write was accepted, the network changed, or the bearer acted.
    void reset();
    bool backingOff() const { return m_wait > shortWait; }

private:
    QDateTime m_firstFailure;
    platform::Duration m_wait{0};
    QRandomGenerator m_random;
};

} // namespace server
