#pragma once

// When each bearer's device last reached the service and how many writes it sent lately, for
// the console's board. A request names its bearer by its query, its path or its body. Each
// instance notes what it hears and hands it on to the database (at once for a write, every
// couple of seconds for the reads), so an instance's board shows what every instance heard.

#include "records/DateTime.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

namespace service {

class Database;
class Hospital;

class Contacts {
public:
    // Writes older than this no longer count as recent.
    static constexpr int RecentSeconds = 5 * 60;

    struct Contact {
        std::optional<records::DateTime> last;
        int recentWrites = 0;
        std::optional<records::DateTime> lastWrite;
    };

    void seen(const httplib::Request &req, Hospital &hospital);
    void seen(Database &db, qint32 bearer, const records::DateTime &at, bool write);
    // Every bearer heard of, here or at another instance.
    std::map<qint32, Contact> all(Database &db, const records::DateTime &now) const;

    // The bearer a request of the REST contract comes from; none when it names none.
    static std::optional<qint32> bearerOf(const httplib::Request &req, Hospital &hospital);

private:
    // What this instance heard and has not handed on yet.
    struct Entry {
        std::optional<records::DateTime> last;
        std::deque<records::DateTime> writes;
        std::optional<records::DateTime> lastWrite;
    };
    void handOn(Database &db);

    mutable std::mutex m_mutex;
    std::map<qint32, Entry> m_entries;
    std::chrono::steady_clock::time_point m_handedOn{};
    std::mutex m_handing; // one hand-on at a time
};

} // namespace service
