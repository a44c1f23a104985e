/*
 * Provides a clock that can be set by hand, and the routes that read and set it. Until the first
 * set() it follows its base clock; from then on it stands at the given time until set again. Both
 * routes ask for the admin token before they touch the clock.
 */
#include "TestClock.h"

#include "AdminAccess.h"
#include "RouteSupport.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

namespace service {

using records::DateTime;

TestClock::TestClock(NowFunction base) : m_base(std::move(base))
{
    if (!m_base)
        m_base = [] { return DateTime::fromQDateTime(QDateTime::currentDateTime(), DateTime::Kind::Unspecified); };
}

// Zero ticks mean "not set yet". The value is atomic, so readers need no lock.
DateTime TestClock::now() const
{
    const qint64 ticks = m_ticks.load();
    return ticks ? DateTime(ticks, DateTime::Kind::Unspecified) : m_base();
}

bool TestClock::set(const DateTime &to)
{
    // Keeps the comparison and the store together, so two concurrent calls cannot move the clock
    // back. Setting the present time again is accepted.
    std::lock_guard lock(m_setting);
    if (to.ticks() < now().ticks())
        return false;
    m_ticks = to.ticks();
    return true;
}

namespace {

// A console session reaches /admin/ too; moving the hospital's time is for the token alone.
bool carriesAdminToken(const httplib::Request &req, AdminAccess &access)
{
    const std::string authorization = req.get_header_value("Authorization");
    // 7 is the length of "Bearer ", so only the token itself is compared.
    return authorization.rfind("Bearer ", 0) == 0 && access.isAdminToken(authorization.substr(7));
}

void replyNow(httplib::Response &res, const TestClock &clock)
{
    replyJson(res, QByteArray::fromStdString(nlohmann::json{{"ahora", clock.now().toIso().toStdString()}}.dump()));
}

} // namespace

// The handlers keep references to the clock and the access object, so both must outlive the
// server.
void addTestClockRoutes(Routes &server, TestClock &clock, AdminAccess &access)
{
    server.Get("/admin/reloj", [&clock, &access](const httplib::Request &req, httplib::Response &res) {
        if (!carriesAdminToken(req, access))
            return replyText(res, 403, "the clock answers the admin token only");
        replyNow(res, clock);
    });
    server.Put("/admin/reloj", [&clock, &access](const httplib::Request &req, httplib::Response &res) {
        if (!carriesAdminToken(req, access))
            return replyText(res, 403, "the clock answers the admin token only");
        // With exceptions off, malformed JSON gives a value that is no object, so it ends in the
        // same 400 as a missing or non-text "ahora" or an unreadable date.
        const auto body = nlohmann::json::parse(req.body, nullptr, false);
        const auto to = body.is_object() && body.value("ahora", nlohmann::json()).is_string()
                            ? DateTime::fromIso(body["ahora"].get<std::string>())
                            : std::nullopt;
        if (!to)
            return replyText(res, 400, "expected {\"ahora\": a local date-time}");
        if (!clock.set(*to))
            return replyText(res, 409, "the clock only moves forward");
        replyNow(res, clock);
    });
}

} // namespace service
