/*
 * Reads the system's local time and UTC offset afresh on each call, and gives FakeClock its
 * starting values.
 */
#include "platform/Clock.h"

namespace platform {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

int SystemClock::utcOffsetSeconds() const
{
    return QDateTime::currentDateTime().offsetFromUtc();
}

FakeClock::FakeClock(QDateTime start, int utcOffsetSeconds) : m_now(std::move(start)), m_offset(utcOffsetSeconds)
{
}

} // namespace platform
