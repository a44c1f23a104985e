#pragma once

// Open connections counted per peer address. A host that opens connections without end, or
// holds them open sending a byte now and then, gets its share of the service and no more: past
// it, its new connections are closed as they are accepted. Refusals are logged at most once
// every 10 s per address, with their number, so a flood cannot flood the log too.

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace service {

class AddressSlots {
public:
    // At most `perAddress` connections open from one address; 0: no limit.
    explicit AddressSlots(size_t perAddress) : m_perAddress(perAddress) {}

    // True, the slot taken, when `address` may open one more connection.
    bool take(const std::string &address);
    // A connection taken before has closed.
    void give(const std::string &address);
    size_t held(const std::string &address) const;

private:
    struct Entry {
        size_t open = 0;
        size_t refusedUnlogged = 0;
        std::chrono::steady_clock::time_point lastLogged{};
    };

    const size_t m_perAddress;
    mutable std::mutex m_mutex;
    std::map<std::string, Entry> m_entries;
};

} // namespace service
