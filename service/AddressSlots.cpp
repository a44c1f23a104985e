#include "AddressSlots.h"

#include "ServiceLog.h"

#include <QString>

namespace service {

namespace {

constexpr auto LogEvery = std::chrono::seconds(10);

} // namespace

bool AddressSlots::take(const std::string &address)
{
    std::lock_guard lock(m_mutex);
    Entry &e = m_entries[address];
    if (m_perAddress == 0 || e.open < m_perAddress) {
        ++e.open;
        return true;
    }
    ++e.refusedUnlogged;
    const auto now = std::chrono::steady_clock::now();
    if (e.lastLogged == std::chrono::steady_clock::time_point() || now - e.lastLogged >= LogEvery) {
        qCWarning(lcService).noquote() << QStringLiteral("connections from %1 closed at accept: %2 already open from there "
                                                        "(%3 refused since the last line)")
                                              .arg(QString::fromStdString(address))
                                              .arg(m_perAddress)
                                              .arg(e.refusedUnlogged);
        e.refusedUnlogged = 0;
        e.lastLogged = now;
    }
    return false;
}

void AddressSlots::give(const std::string &address)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(address);
    if (it == m_entries.end())
        return;
    if (it->second.open > 0)
        --it->second.open;
    // An address that floods us again soon is logged again at once: one line per flood.
    if (it->second.open == 0)
        m_entries.erase(it);
}

size_t AddressSlots::held(const std::string &address) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(address);
    return it == m_entries.end() ? 0 : it->second.open;
}

} // namespace service
