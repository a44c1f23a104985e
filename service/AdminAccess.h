#pragma once

// Who may use the "/admin/" interface and the console's own requests: a console user's session
// (cookie, with a per-session token that cross-site pages cannot read or send), or the token
// given on the command line for tests and tools. Thread-safe. The sessions are the
// database's (ConsoleSessions): until the service has one, there are none.

#include "ConsoleSessions.h"

#include <httplib.h>

#include <QString>

#include <mutex>
#include <optional>
#include <string>

namespace service {

class AdminAccess {
public:
    static constexpr const char *CookieName = "camillero_consola";
    static constexpr const char *CsrfHeader = "X-Consola-Token";

    enum class Verdict { Allowed, Unauthenticated, CrossSite };

    void setToken(std::string token);
    void setSessions(ConsoleSessions *sessions);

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
    std::optional<std::string> cookieOf(const httplib::Request &req) const;

    std::mutex m_mutex;
    std::string m_token;
    ConsoleSessions *m_sessions = nullptr;
};

} // namespace service
