#include "LoginThrottle.h"

#include <algorithm>

namespace service {

namespace {

constexpr qint64 Tick = records::DateTime::TicksPerSecond;
// Addresses and names are outside input: past this many remembered, old ones go first.
constexpr std::size_t MaxEntries = 10000;

} // namespace

std::string LoginThrottle::keyOf(const std::string &address, const QString &user)
{
    // Names are compared trimmed and lower-cased at login: "ASanchez" is the same name.
    return address + '\n' + user.trimmed().toLower().toStdString();
}

qint64 LoginThrottle::wait(const std::string &address, const QString &user, const records::DateTime &now)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(keyOf(address, user));
    if (it == m_entries.end() || it->second.until <= now.ticks())
        return 0;
    return (it->second.until - now.ticks() + Tick - 1) / Tick;
}

void LoginThrottle::failed(const std::string &address, const QString &user, const records::DateTime &now)
{
    std::lock_guard lock(m_mutex);
    if (m_entries.size() >= MaxEntries)
        forgetOld(now.ticks());
    Entry &e = m_entries[keyOf(address, user)];
    // A long quiet spell starts the count again.
    if (now.ticks() - e.lastFailure > LongestPauseSeconds * Tick)
        e.failures = 0;
    e.lastFailure = now.ticks();
    if (++e.failures < FreeFailures)
        return;
    const int doublings = std::min(e.failures - FreeFailures, 16);
    const qint64 pause = std::min(FirstPauseSeconds << doublings, LongestPauseSeconds);
    e.until = now.ticks() + pause * Tick;
}

void LoginThrottle::succeeded(const std::string &address, const QString &user)
{
    std::lock_guard lock(m_mutex);
    m_entries.erase(keyOf(address, user));
}

void LoginThrottle::forgetOld(qint64 now)
{
    std::erase_if(m_entries, [now](const auto &entry) {
        return entry.second.until <= now && now - entry.second.lastFailure > LongestPauseSeconds * Tick;
    });
    // Still full (a flood of fresh names): the pauses of the flood matter less than memory.
    if (m_entries.size() >= MaxEntries)
        m_entries.clear();
}

} // namespace service
