/*
 * Gives out change stamps that strictly increase, taken from a wall clock the caller can replace.
 * The shared m_last, guarded by the mutex, is the highest stamp issued or absorbed so far. absorb
 * raises it to an outside value it believes, and next then goes at least one millisecond beyond
 * it.
 */
#include "StampClock.h"

#include <QDateTime>

#include <algorithm>

namespace service {

namespace {

qint64 floorMs(qint64 ticks)
{
    return ticks - ticks % StampClock::TicksPerMs;
}

} // namespace

StampClock::StampClock(NowFunction now) : m_now(std::move(now))
{
    if (!m_now) {
        m_now = [] {
            return records::DateTime::fromQDateTime(QDateTime::currentDateTime(),
                                                    records::DateTime::Kind::Unspecified);
        };
    }
}

records::DateTime StampClock::now() const
{
    const records::DateTime value = m_now();
    return {floorMs(value.ticks()), records::DateTime::Kind::Unspecified};
}

bool StampClock::plausible(const records::DateTime &value) const
{
    return value.ticks() <= now().ticks() + PlausibleLead;
}

records::DateTime StampClock::next(std::optional<records::DateTime> after)
{
    const qint64 wall = now().ticks();
    std::lock_guard guard(m_mutex);
    // With the wall at 5000 ms and m_last at 5003 ms the stamp is 5004 ms; a plausible `after` of
    // 5010.7 ms lifts it to 5011 ms.
    qint64 stamp = std::max(wall, m_last + TicksPerMs);
    if (after && after->ticks() <= wall + PlausibleLead)
        stamp = std::max(stamp, floorMs(after->ticks()) + TicksPerMs);
    m_last = stamp;
    return {stamp, records::DateTime::Kind::Unspecified};
}

bool StampClock::absorb(const records::DateTime &seen)
{
    if (!plausible(seen))
        return false;
    std::lock_guard guard(m_mutex);
    m_last = std::max(m_last, floorMs(seen.ticks()));
    return true;
}

qint64 StampClock::afterStamp(const records::DateTime &stamp)
{
    return floorMs(stamp.ticks()) + TicksPerMs;
}

} // namespace service
