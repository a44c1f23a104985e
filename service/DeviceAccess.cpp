/*
 * Settles who a request speaks for before a phone route runs. The handler made by require asks
 * speaker and passes the result to the route, which can then use mayActAs on the bearer a request
 * names.
 */
#include "DeviceAccess.h"

#include "AdminAccess.h"
#include "DeviceTokens.h"
#include "RouteSupport.h"

namespace service {

// The prefix must stand at the very start; 7 is its length, space included.
std::string DeviceAccess::bearerToken(const httplib::Request &req)
{
    const std::string authorization = req.get_header_value("Authorization");
    return authorization.rfind("Bearer ", 0) == 0 ? authorization.substr(7) : std::string();
}

std::optional<Speaker> DeviceAccess::speaker(const httplib::Request &req) const
{
    if (m_open)
        return Speaker{true, 0};
    const std::string token = bearerToken(req);
    if (token.empty())
        return std::nullopt;
    // The admin token is tried first, so it never reaches the token table.
    if (m_admin.isAdminToken(token))
        return Speaker{true, 0};
    if (const auto bearer = m_tokens.check(token))
        return Speaker{false, *bearer};
    return std::nullopt;
}

httplib::Server::Handler DeviceAccess::require(Handler inner) const
{
    // The handler captures this, so the object must outlive the server's routes.
    return [this, inner = std::move(inner)](const httplib::Request &req, httplib::Response &res) {
        const auto who = speaker(req);
        if (!who) {
            res.set_header("WWW-Authenticate", "Bearer");
            return replyText(res, 401, "a device token is needed: log in on the device again");
        }
        inner(req, res, *who);
    };
}

// On false the answer is already written, so the caller must just return.
bool DeviceAccess::mayActAs(const Speaker &speaker, qint32 idUsuario, httplib::Response &res)
{
    if (speaker.mayActAs(idUsuario))
        return true;
    qCWarning(lcService).noquote() << "refused: the token of bearer" << speaker.bearer << "spoke for bearer" << idUsuario;
    replyText(res, 403, "this device's token does not speak for that bearer");
    return false;
}

} // namespace service
