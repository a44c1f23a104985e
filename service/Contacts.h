#pragma once

// When each bearer's device last reached the service and how many writes it sent lately, for
// the console's board. A request names its bearer by its query, its path or its body.

#include "records/DateTime.h"

#include <httplib.h>

#include <deque>
#include <map>
#include <mutex>
#include <optional>

namespace service {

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
    void seen(qint32 bearer, const records::DateTime &at, bool write);
    Contact of(qint32 bearer, const records::DateTime &now) const;

    // The bearer a request of the REST contract comes from; none when it names none.
    static std::optional<qint32> bearerOf(const httplib::Request &req, Hospital &hospital);

private:
    struct Entry {
        records::DateTime last;
        std::deque<records::DateTime> writes;
        std::optional<records::DateTime> lastWrite;
    };
    mutable std::mutex m_mutex;
    std::map<qint32, Entry> m_entries;
};

} // namespace service
