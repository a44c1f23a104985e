#pragma once

// A reference service on loopback over a fresh demo database (see TestDatabase), with the service's clock pinned,
// and an HTTP client for it that carries the admin token, so tests reach "/admin/" too (and the
// phones' routes as any bearer). For integration tests of the service and of its clients.

#include "TestDatabase.h"

#include "service/Server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>

namespace testsupport {

class ServiceHarness {
public:
    // 6 May 2024, 10:00:00 local wall time: the demo transfers are placed around it.
    static records::DateTime pinnedNow() { return records::DateTime::fromParts(2024, 5, 6, 10, 0, 0); }

    // openContract: the phones' routes ask no device token, as the bare REST contract has them.
    explicit ServiceHarness(bool openContract = false)
        : m_ticks(pinnedNow().ticks()),
          m_server(m_database.location(),
                   [this] { return records::DateTime(m_ticks.load(), records::DateTime::Kind::Unspecified); })
    {
        m_server.setAdminToken(QString::fromLatin1(AdminToken));
        m_server.setOpenContract(openContract);
        m_port = m_server.start(QStringLiteral("127.0.0.1"), 0);
        EXPECT_GT(m_port, 0);
        m_client = std::make_unique<httplib::Client>("127.0.0.1", m_port);
        m_client->set_bearer_token_auth(AdminToken);
    }

    static constexpr const char *AdminToken = "test-admin-token";

    // A client with no credentials at all, as any device or stranger on the network has.
    httplib::Client anonymousClient() const { return httplib::Client("127.0.0.1", m_port); }

    // A client that carries the device token of `usuario`, logged in as a phone does.
    httplib::Client deviceClient(const std::string &usuario, const std::string &password)
    {
        auto c = anonymousClient();
        c.set_bearer_token_auth(deviceToken(usuario, password));
        return c;
    }
    std::string deviceToken(const std::string &usuario, const std::string &password)
    {
        const nlohmann::json credentials = {{"usuario", usuario}, {"password", password}};
        auto res = anonymousClient().Post("/Dispositivos/Sesion", credentials.dump(), "application/json");
        EXPECT_TRUE(res && res->status == 200) << usuario << ": " << (res ? res->body : "no answer");
        if (!res || res->status != 200)
            return {};
        return nlohmann::json::parse(res->body).value("token", std::string());
    }

    // What the service was given as --db: a file's path, or the test's database on a server.
    QString dbPath() const { return m_database.location(); }
    int port() const { return m_port; }
    service::Server &server() { return m_server; }
    httplib::Client &client() { return *m_client; }
    void advanceSeconds(double seconds)
    {
        m_ticks += qint64(seconds * records::DateTime::TicksPerSecond);
    }

    // The body of a GET that must answer 200, parsed.
    nlohmann::json get(const std::string &path)
    {
        auto res = m_client->Get(path.c_str());
        EXPECT_TRUE(res) << path;
        if (!res)
            return nullptr;
        EXPECT_EQ(res->status, 200) << path << ": " << res->body;
        return nlohmann::json::parse(res->body, nullptr, false);
    }
    // Status of a write (0 when no answer came).
    int send(const std::string &method, const std::string &path, const std::string &body)
    {
        httplib::Result res = method == "PUT"    ? m_client->Put(path.c_str(), body, "application/json")
                              : method == "POST" ? m_client->Post(path.c_str(), body, "application/json")
                                                 : m_client->Delete(path.c_str());
        return res ? res->status : 0;
    }

private:
    TestDatabase m_database;
    std::atomic<qint64> m_ticks;
    service::Server m_server;
    int m_port = -1;
    std::unique_ptr<httplib::Client> m_client;
};

} // namespace testsupport
