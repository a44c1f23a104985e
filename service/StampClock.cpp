/*
 * Issues change stamps that rise by at least one millisecond, from the wall clock, the last stamp
 * and plausible outside values. The last stamp lives in m_last under the mutex, or, after
 * keepIn(), in the RelojSellos row; next() and absorb() use whichever applies.
 */
#include "StampClock.h"

#include "Database.h"

#include <QDateTime>

#include <algorithm>

namespace service {

namespace {

// Drops the part below a millisecond, for ticks that are not negative.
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

// Carries the last stamp held here over to the database; absorbStored() only raises the row, so a
// later one there stays.
void StampClock::keepIn(Database *db)
{
    m_db = db;
    if (m_db)
        absorbStored(m_last);
}

// In the database, one UPDATE takes the stamp: the row stays locked until the writer's
// transaction ends, so no other instance takes one meanwhile.
records::DateTime StampClock::next(std::optional<records::DateTime> after)
{
    const qint64 wall = now().ticks();
    qint64 candidate = wall;
    // An implausible value is ignored, not refused: the stamp then follows the wall clock and the
    // last stamp alone.
    if (after && after->ticks() <= wall + PlausibleLead)
        candidate = std::max(candidate, floorMs(after->ticks()) + TicksPerMs);
    if (m_db) {
        // Takes the larger of the candidate and the last stamp plus 1 ms: with the last at 500 ms,
        // a candidate of 500 gives 501 and one of 730 gives 730.
        const qint64 stamp = m_db->scalar("UPDATE RelojSellos SET ultimo = CASE WHEN ultimo + ?2 > ?1 THEN ultimo + ?2 ELSE ?1 END "
                                          "WHERE id = 1 RETURNING ultimo",
                                          {candidate, TicksPerMs}, candidate);
        return {stamp, records::DateTime::Kind::Unspecified};
    }
    std::lock_guard guard(m_mutex);
    m_last = std::max(candidate, m_last + TicksPerMs);
    return {m_last, records::DateTime::Kind::Unspecified};
}

bool StampClock::absorb(const records::DateTime &seen)
{
    if (!plausible(seen))
        return false;
    if (m_db) {
        absorbStored(floorMs(seen.ticks()));
        return true;
    }
    std::lock_guard guard(m_mutex);
    // Never lowers m_last; next() adds the millisecond that puts the new stamp after it.
    m_last = std::max(m_last, floorMs(seen.ticks()));
    return true;
}

void StampClock::absorbStored(qint64 ticks)
{
    m_db->exec("UPDATE RelojSellos SET ultimo = ?1 WHERE id = 1 AND ultimo < ?1", {ticks});
}

qint64 StampClock::afterStamp(const records::DateTime &stamp)
{
    return floorMs(stamp.ticks()) + TicksPerMs;
}

} // namespace service
