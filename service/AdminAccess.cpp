/*
 * Decides who may use the admin interface, by bearer token or by session cookie, and builds the
 * headers that set and clear that cookie. A request enters through check, which compares a bearer
 * token itself or else finds the session through cookieOf and the session store. One mutex guards
 * the token and the store pointer, and the store is called after the mutex is released.
 */
#include "AdminAccess.h"

#include <sodium.h>

namespace service {

namespace {

bool sameSecret(const std::string &a, const std::string &b)
{
    // An empty expected secret matches nothing, so with no token configured an empty bearer token
    // is refused. The sizes must agree first because sodium_memcmp reads a.size() bytes of both.
    return !a.empty() && a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool isRead(const httplib::Request &req)
{
    return req.method == "GET" || req.method == "HEAD";
}

} // namespace

void AdminAccess::setToken(std::string token)
{
    std::lock_guard lock(m_mutex);
    m_token = std::move(token);
}

void AdminAccess::setSessions(ConsoleSessions *sessions)
{
    std::lock_guard lock(m_mutex);
    m_sessions = sessions;
}

ConsoleSession AdminAccess::open(qint32 idUsuario, const QString &usuario, const QString &nombre, std::string *cookie)
{
    std::unique_lock lock(m_mutex);
    // Copied under the lock and used outside it, so database work does not hold up other requests.
    // The store is not owned here and must outlive these calls.
    ConsoleSessions *sessions = m_sessions;
    lock.unlock();
    if (!sessions)
        throw std::runtime_error("no database for sessions");
    return sessions->open(idUsuario, usuario, nombre, cookie);
}

void AdminAccess::close(const httplib::Request &req)
{
    std::unique_lock lock(m_mutex);
    ConsoleSessions *sessions = m_sessions;
    lock.unlock();
    if (const auto cookie = cookieOf(req); cookie && sessions)
        sessions->close(*cookie);
}

std::optional<ConsoleSession> AdminAccess::session(const httplib::Request &req)
{
    std::unique_lock lock(m_mutex);
    ConsoleSessions *sessions = m_sessions;
    lock.unlock();
    const auto cookie = cookieOf(req);
    if (!cookie || !sessions)
        return std::nullopt;
    return sessions->find(*cookie);
}

AdminAccess::Verdict AdminAccess::check(const httplib::Request &req)
{
    const std::string authorization = req.get_header_value("Authorization");
    // A bearer header decides alone: a wrong token is refused without a look at the cookie.
    if (authorization.rfind("Bearer ", 0) == 0) {
        std::lock_guard lock(m_mutex);
        return sameSecret(m_token, authorization.substr(7)) ? Verdict::Allowed : Verdict::Unauthenticated;
    }
    // session takes the same non-recursive mutex, so it must not be held here.
    const auto s = session(req);
    if (!s)
        return Verdict::Unauthenticated;
    if (isRead(req))
        return Verdict::Allowed;
    return !fromAnotherSite(req) && sameSecret(s->csrf, req.get_header_value(CsrfHeader)) ? Verdict::Allowed
                                                                                         : Verdict::CrossSite;
}

bool AdminAccess::isAdminToken(const std::string &token)
{
    std::lock_guard lock(m_mutex);
    return sameSecret(m_token, token);
}

bool AdminAccess::fromAnotherSite(const httplib::Request &req)
{
    const std::string site = req.get_header_value("Sec-Fetch-Site");
    // "same-site" counts as foreign too, since a sibling subdomain is not this origin.
    if (!site.empty() && site != "same-origin" && site != "none")
        return true;
    const std::string origin = req.get_header_value("Origin");
    if (origin.empty())
        return false;
    const std::string host = req.get_header_value("Host");
    return origin != "http://" + host && origin != "https://" + host;
}

std::optional<std::string> AdminAccess::cookieOf(const httplib::Request &req) const
{
    const std::string prefix = std::string(CookieName) + "=";
    for (size_t i = 0, n = req.get_header_value_count("Cookie"); i < n; ++i) {
        const std::string header = req.get_header_value("Cookie", i);
        size_t at = 0;
        while (at < header.size()) {
            while (at < header.size() && (header[at] == ' ' || header[at] == ';'))
                ++at;
            const size_t end = std::min(header.find(';', at), header.size());
            // Compared only where a pair starts, so a longer name ending in ours does not match.
            // In "a=1; camillero_consola=xyz" the first pair ends at 3, the separators are skipped
            // to 5, and "xyz" is returned.
            if (header.compare(at, prefix.size(), prefix) == 0)
                return header.substr(at + prefix.size(), end - at - prefix.size());
            at = end;
        }
    }
    return std::nullopt;
}

std::string AdminAccess::cookieHeader(const std::string &value, bool https)
{
    return std::string(CookieName) + "=" + value + "; Path=/; HttpOnly; SameSite=Strict" + (https ? "; Secure" : "");
}

std::string AdminAccess::expiredCookieHeader()
{
    // Name and path repeat those of cookieHeader, or the browser would keep the old cookie.
    return std::string(CookieName) + "=; Path=/; HttpOnly; SameSite=Strict; Max-Age=0";
}

} // namespace service
