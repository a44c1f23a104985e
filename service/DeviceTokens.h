#pragma once

// The tokens the service gives a bearer's device at an online login. A token speaks for one
// bearer; the database keeps only its SHA-256, so a copy of the file opens no device's session.
// A token unused for IdleLimit ends, and so do all of a bearer's when the bearer logs out there
// or is taken off duty at the console. Thread-safe: every operation holds the database lock.

#include "records/DateTime.h"

#include <optional>
#include <string>

namespace service {

class Database;
class StampClock;

class DeviceTokens {
public:
    static constexpr qint64 IdleLimitSeconds = 12 * 60 * 60;

    DeviceTokens(Database &db, StampClock &clock);

    struct Issued {
        std::string token;
        records::DateTime expira; // if unused until then
    };
    Issued issue(qint32 idUsuario);
    // The bearer the token speaks for, and its use noted; none for an unknown or idle one.
    std::optional<qint32> check(const std::string &token);
    void end(const std::string &token);
    void endAllOf(qint32 idUsuario);

private:
    // Use is written down at most once a minute: a phone reads every 2 s.
    static constexpr qint64 UseGrainSeconds = 60;
    qint64 idleSince() const;

    Database &m_db;
    StampClock &m_clock;
};

} // namespace service
