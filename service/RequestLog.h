#pragma once

// Every request of the REST contract the service received, in arrival order, for tests and the
// console. Passwords and push tokens in bodies are masked: the log never holds them in full.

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
    // A service left running for days keeps the newest entries only.
    static constexpr size_t Capacity = 20000;

    void add(const std::string &method, const std::string &target, const std::string &body);
    std::vector<LoggedRequest> entries() const;
    void clear();

    // The body with secrets masked; unchanged when it holds none (or is not a JSON object).
    static std::string masked(const std::string &body);

private:
    mutable std::mutex m_mutex;
    std::deque<LoggedRequest> m_entries;
};

} // namespace service
