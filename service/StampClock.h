#pragma once

// The service's local time and its change stamps. Stamps are whole milliseconds (the precision
// of the stamps that clients send back) and strictly increasing, so a change is always "after"
// every stamp a client could hold when the change was made, even when a device's clock runs
// ahead of ours, though never further ahead than a device's clock plausibly runs: a value from
// outside beyond that is not believed, so no request can push every later stamp into the future.

#include "records/DateTime.h"

#include <functional>
#include <mutex>
#include <optional>

namespace service {

class Database;

class StampClock {
public:
    using NowFunction = std::function<records::DateTime()>;

    explicit StampClock(NowFunction now = {}); // default: the system's local wall-clock time

    // From now on the last stamp given is kept in the database (none: in this object), so that
    // every instance of the service over it takes its stamps in one sequence. A stamp is to be
    // taken inside the writer's transaction that stores it (Database::write()). Set before
    // any stamp is asked for.
    void keepIn(Database *db);

    records::DateTime now() const;
    // A new stamp: after every stamp issued or absorbed so far, and after `after` when given
    // and plausible.
    records::DateTime next(std::optional<records::DateTime> after = std::nullopt);
    // Later stamps will come after this value (a stamp received from a client, a stored row);
    // false, and nothing changes, when it is not plausible.
    bool absorb(const records::DateTime &seen);
    // Not further ahead of our own time than a device's clock may run.
    bool plausible(const records::DateTime &value) const;

    static constexpr qint64 TicksPerMs = records::DateTime::TicksPerSecond / 1000;
    static constexpr qint64 PlausibleLead = 5 * 60 * records::DateTime::TicksPerSecond;
    // The first tick that counts as "changed after" a stamp: stamps are compared to the millisecond.
    static qint64 afterStamp(const records::DateTime &stamp);

private:
    void absorbStored(qint64 ticks);

    NowFunction m_now;
    mutable std::mutex m_mutex;
    qint64 m_last = 0;
    Database *m_db = nullptr;
};

} // namespace service
