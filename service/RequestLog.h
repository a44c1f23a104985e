#pragma once

// Every request of the REST contract the service received, in arrival order, for tests and the
// console. Passwords and push tokens in bodies are masked: the log never holds them in full.
// It is bounded in entries and in bytes (a long body is kept cut), and it holds valid UTF-8
// whatever bytes arrived, so reading it back can always be answered.

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace service {

struct LoggedRequest {
    std::string method;
    std::string target; // path with its query, as sent
    std::string body;
};

class RequestLog {
public:
    struct Limits {
        size_t entries = 20000;         // a service left running for days keeps the newest
        size_t bytes = 32u << 20;       // all entries together
        size_t bodyBytes = 16u << 10;   // one body; the contract's are well under it
        size_t targetBytes = 4u << 10;  // one path with its query
    };

    RequestLog() = default;
    explicit RequestLog(Limits limits) : m_limits(limits) {}

    void add(const std::string &method, const std::string &target, const std::string &body);
    std::vector<LoggedRequest> entries() const;
    void clear();

    // The body with the values of secret keys masked wherever they stand; unchanged when it
    // holds none.
    static std::string masked(const std::string &body);

private:
    static size_t sizeOf(const LoggedRequest &entry);

    const Limits m_limits = {};
    mutable std::mutex m_mutex;
    std::deque<LoggedRequest> m_entries;
    size_t m_bytes = 0;
};

} // namespace service
