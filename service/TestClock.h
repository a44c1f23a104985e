#pragma once

// A clock that tests and tools set, so a simulated day runs in seconds: until it is set it is
// the service's own clock; once set it stands at the time given until the next setting, which
// may only move it forward (stamps already issued stay behind every later one). Thread-safe.
// Its route answers only the admin token, never a console session, and exists only in a
// service started with it.

#include "records/DateTime.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace service {

class AdminAccess;
class Routes;

class TestClock {
public:
    using NowFunction = std::function<records::DateTime()>;

    explicit TestClock(NowFunction base);
    records::DateTime now() const;
    // False, and nothing changes, when `to` lies before the time it stands at.
    bool set(const records::DateTime &to);

private:
    NowFunction m_base;
    std::mutex m_setting;
    std::atomic<qint64> m_ticks{0}; // 0 until set
};

// GET /admin/reloj {"ahora"}; PUT /admin/reloj {"ahora":"2030-03-04T08:00:00.000"}.
void addTestClockRoutes(Routes &server, TestClock &clock, AdminAccess &access);

} // namespace service
