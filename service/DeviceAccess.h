#pragma once

// Who a request of the phones' routes speaks for. With device tokens (the default) a request
// carries "Authorization: Bearer TOKEN": a token given at a device's online login speaks for its
// bearer only, the admin token for anyone (it opens "/admin/" already). With the open contract
// (`--open-contract`) nothing is asked and every request speaks for anyone, as the bare REST
// contract has it.

#include <httplib.h>

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <optional>

namespace service {

class AdminAccess;
class DeviceTokens;

struct Speaker {
    bool anyone = false;
    qint32 bearer = 0; // when not anyone

    bool mayActAs(qint32 idUsuario) const { return anyone || bearer == idUsuario; }
    // The bearer its writes are made by, when it is bound to one.
    std::optional<qint32> writer() const { return anyone ? std::nullopt : std::optional<qint32>(bearer); }
};

class DeviceAccess {
public:
    using Handler = std::function<void(const httplib::Request &, httplib::Response &, const Speaker &)>;

    DeviceAccess(AdminAccess &admin, DeviceTokens &tokens) : m_admin(admin), m_tokens(tokens) {}

    void setOpenContract(bool open) { m_open = open; }
    bool openContract() const { return m_open; }

    // The speaker of the request; none when tokens are asked and it carries no valid one.
    std::optional<Speaker> speaker(const httplib::Request &req) const;
    // A phone route: answered 401 without a valid token, else handed to `inner` with its speaker.
    httplib::Server::Handler require(Handler inner) const;
    // The text after "Bearer " in the Authorization header; empty when there is none.
    static std::string bearerToken(const httplib::Request &req);
    // 403 for a request that names a bearer its token does not speak for; true when it may.
    static bool mayActAs(const Speaker &speaker, qint32 idUsuario, httplib::Response &res);

private:
    AdminAccess &m_admin;
    DeviceTokens &m_tokens;
    std::atomic<bool> m_open{false};
};

} // namespace service
