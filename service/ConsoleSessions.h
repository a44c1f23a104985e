#pragma once

// The console's sessions, kept in the database so that every instance of the service knows
// them and a restart ends none. The table keeps a cookie's SHA-256 only; the page's write token
// is derived from the cookie, so it is neither stored nor known without the cookie. Idle time
// is real time (the system clock's milliseconds), whatever the service's own clock says.

#include "records/DateTime.h"

#include <QString>

#include <optional>
#include <string>

namespace service {

class Database;

struct ConsoleSession {
    qint32 idUsuario = 0;
    QString usuario;
    QString nombre;
    std::string csrf; // sent back in AdminAccess::CsrfHeader by every write of the page
};

class ConsoleSessions {
public:
    // A session unused this long ends.
    static constexpr qint64 IdleLimitSeconds = 12 * 60 * 60;

    explicit ConsoleSessions(Database &db) : m_db(db) {}

    // A new session for a console user; the cookie value goes into `cookie`.
    ConsoleSession open(qint32 idUsuario, const QString &usuario, const QString &nombre, std::string *cookie);
    void close(const std::string &cookie);
    // The live session of the cookie, its use noted; none for an unknown or idle one.
    std::optional<ConsoleSession> find(const std::string &cookie);

private:
    // Use is written down at most once a minute: the page polls every second.
    static constexpr qint64 UseGrainSeconds = 60;

    Database &m_db;
};

} // namespace service
