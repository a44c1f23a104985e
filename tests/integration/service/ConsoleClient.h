/*
 * Drives the console's HTTP interface for a test and carries the session from one call to the
 * next. A successful login stores the cookie and token, and later requests send both along with
 * the matching Origin header. Before a login those two are empty, so the service sees a visitor
 * without a session. Requests made through the raw client get none of these headers, which lets a
 * test choose its own.
 */
#pragma once

// A browser's side of the console for tests: logs in, keeps the session cookie and the page's
// cross-site token, and sends the console's requests as the page does.

#include "ServiceTestSupport.h"

namespace servicetest {

class ConsoleClient {
public:
    // The client comes without the admin token, so whatever it is allowed to do rests on the
    // session.
    explicit ConsoleClient(ServiceHarness &h) : m_client(h.anonymousClient()), m_host("127.0.0.1:" + std::to_string(h.port())) {}

    // Status of the login; on success the session is kept.
    int login(const std::string &usuario, const std::string &password)
    {
        const auto res = m_client.Post("/console/api/login", {{"Origin", origin()}},
                                       json{{"usuario", usuario}, {"password", password}}.dump(), "application/json");
        if (!res)
            return 0;
        // A refused login leaves an earlier session's values as they were.
        if (res->status == 200) {
            m_setCookie = res->get_header_value("Set-Cookie");
            // Keeps the part before the first semicolon, as the attributes are not sent back:
            // "a=b; HttpOnly" becomes "a=b".
            m_cookie = m_setCookie.substr(0, m_setCookie.find(';'));
            m_csrf = json::parse(res->body)["csrf"].get<std::string>();
        }
        return res->status;
    }

    httplib::Result get(const std::string &path) { return m_client.Get(path.c_str(), headers()); }
    httplib::Result send(const std::string &method, const std::string &path, const json &body)
    {
        const std::string text = body.dump();
        // Any method other than PUT goes out as POST.
        return method == "PUT" ? m_client.Put(path.c_str(), headers(), text, "application/json")
                               : m_client.Post(path.c_str(), headers(), text, "application/json");
    }
    json getJson(const std::string &path)
    {
        auto res = get(path);
        EXPECT_TRUE(res && res->status == 200) << path << ": " << (res ? res->body : "no answer");
        // Without an answer the result is null, and with a broken body a discarded value, so
        // nothing is thrown here.
        return res ? json::parse(res->body, nullptr, false) : json();
    }

    httplib::Client &raw() { return m_client; }
    std::string origin() const { return "http://" + m_host; }
    const std::string &cookie() const { return m_cookie; }
    const std::string &setCookie() const { return m_setCookie; }
    const std::string &csrf() const { return m_csrf; }

private:
    httplib::Headers headers() const
    {
        return {{"Cookie", m_cookie}, {"X-Consola-Token", m_csrf}, {"Origin", origin()}};
    }

    httplib::Client m_client;
    std::string m_host;
    std::string m_cookie, m_setCookie, m_csrf;
};

} // namespace servicetest
