#pragma once

// Who may use the "/admin/" interface and the console's own requests: a console user's session
// (cookie, with a per-session token that cross-site pages cannot read or send), or the token
// given on the command line for tests and tools. Thread-safe.

#include <httplib.h>

#include <QString>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace service {

struct ConsoleSession {
    qint32 idUsuario = 0;
    QString usuario;
    QString nombre;
    std::string csrf; // sent back in CsrfHeader by every write of the page
};

class AdminAccess {
public:
    static constexpr const char *CookieName = "camillero_consola";
    static constexpr const char *CsrfHeader = "X-Consola-Token";
    // A session unused this long ends.
    static constexpr std::chrono::hours IdleLimit{12};

    enum class Verdict { Allowed, Unauthenticated, CrossSite };

    void setToken(std::string token);

    // A new session for a console user; the cookie value goes into `cookie`.
    ConsoleSession open(qint32 idUsuario, const QString &usuario, const QString &nombre, std::string *cookie);
    void close(const httplib::Request &req);
    std::optional<ConsoleSession> session(const httplib::Request &req);

    // A bearer token equal to the configured one, or a live session whose writes carry its
    // token and come from the page's own origin.
    Verdict check(const httplib::Request &req);
    // The token given for tests and tools (none configured: nothing is).
    bool isAdminToken(const std::string &token);

    // The request claims to come from another site (Origin or Sec-Fetch-Site).
    static bool fromAnotherSite(const httplib::Request &req);
    static std::string cookieHeader(const std::string &value, bool https);
    static std::string expiredCookieHeader();

private:
    struct Entry {
        ConsoleSession session;
        std::chrono::steady_clock::time_point lastUse;
    };
    std::optional<std::string> cookieOf(const httplib::Request &req) const;

    std::mutex m_mutex;
    std::string m_token;
    std::map<std::string, Entry> m_sessions;
};

} // namespace service
