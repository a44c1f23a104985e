// Several instances of the service over one database serve the same phones and consoles: what
// one instance gave (a stamp, a console session, a device token, a change number, a pause of a
// guessed login) the others know, and a restart of the one that gave it loses none of it.

#include "ServiceTestSupport.h"

#include "service/Hospital.h"

#include <optional>

namespace {

using namespace servicetest;

// One instance over the test's database, with the service's clock pinned as the harness pins it.
struct Instance {
    explicit Instance(const QString &location)
        : server(location, [] { return ServiceHarness::pinnedNow(); })
    {
        server.setAdminToken(QString::fromLatin1(ServiceHarness::AdminToken));
        port = server.start();
        EXPECT_GT(port, 0);
    }
    httplib::Client client() const { return httplib::Client("127.0.0.1", port); }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port); }

    service::Server server;
    int port = -1;
};

struct ConsoleLogin {
    std::string cookie, csrf;
};

std::optional<ConsoleLogin> consoleLogin(const Instance &at)
{
    const auto res = at.client().Post("/console/api/login", {{"Origin", at.origin()}},
                                      R"({"usuario":"asanchez","password":"supervisa1"})", "application/json");
    if (!res || res->status != 200)
        return std::nullopt;
    const std::string setCookie = res->get_header_value("Set-Cookie");
    return ConsoleLogin{setCookie.substr(0, setCookie.find(';')), json::parse(res->body)["csrf"].get<std::string>()};
}

int consoleStatus(const Instance &at, const ConsoleLogin &login, const std::string &method, const std::string &path)
{
    const httplib::Headers headers{{"Cookie", login.cookie}, {"X-Consola-Token", login.csrf}, {"Origin", at.origin()}};
    const auto res = method == "GET" ? at.client().Get(path.c_str(), headers)
                                     : at.client().Post(path.c_str(), headers, R"({"idUsuarioDestino":1,"mensaje":"hola"})",
                                                        "application/json");
    return res ? res->status : 0;
}

TEST(Instances, StampsTakenByTwoInstancesNeverRepeatNorGoBack)
{
    testsupport::TestDatabase place;
    const auto now = [] { return ServiceHarness::pinnedNow(); };
    service::Hospital a(place.location(), now), b(place.location(), now);
    records::DateTime last;
    for (int i = 0; i < 20; ++i) {
        service::Hospital &h = i % 2 ? b : a;
        auto write = h.database().write();
        const records::DateTime stamp = h.clock().next();
        EXPECT_GT(stamp, last) << i;
        last = stamp;
    }
    // A stamp a phone brought to one instance moves the other's next stamps past it too.
    EXPECT_TRUE(a.clock().absorb(last.addSeconds(60)));
    auto write = b.database().write();
    EXPECT_GT(b.clock().next(), last.addSeconds(60));
}

TEST(Instances, AConsoleSessionWorksOnEveryInstanceAndOutlivesARestartOfItsOwn)
{
    testsupport::TestDatabase place;
    auto made = std::make_unique<Instance>(place.location());
    Instance other(place.location());
    const auto login = consoleLogin(*made);
    ASSERT_TRUE(login);
    EXPECT_EQ(consoleStatus(other, *login, "GET", "/console/api/sesion"), 200);
    EXPECT_EQ(consoleStatus(other, *login, "POST", "/console/api/mensajes"), 201); // its write token too

    made.reset(); // the instance that made it stops, and a new one starts over the same database
    const Instance restarted(place.location());
    EXPECT_EQ(consoleStatus(restarted, *login, "GET", "/console/api/sesion"), 200);
    EXPECT_EQ(consoleStatus(restarted, *login, "POST", "/console/api/mensajes"), 201);

    // A logout at one instance ends the session at all of them.
    const httplib::Headers headers{{"Cookie", login->cookie}, {"X-Consola-Token", login->csrf}, {"Origin", other.origin()}};
    ASSERT_TRUE(other.client().Post("/console/api/logout", headers, "{}", "application/json"));
    EXPECT_EQ(consoleStatus(restarted, *login, "GET", "/console/api/sesion"), 401);
}

TEST(Instances, FailedLoginsCountTogetherAtEveryInstance)
{
    testsupport::TestDatabase place;
    Instance a(place.location()), b(place.location());
    const auto deviceLogin = [](const Instance &at, const char *password) {
        const auto res = at.client().Post("/Dispositivos/Sesion", json{{"usuario", "mgomez"}, {"password", password}}.dump(),
                                          "application/json");
        return res ? res->status : 0;
    };
    for (int i = 0; i < service::LoginThrottle::FreeFailures; ++i)
        EXPECT_EQ(deviceLogin(i % 2 ? b : a, "otra"), 401) << i;
    EXPECT_EQ(deviceLogin(a, "camilla2"), 429);
    EXPECT_EQ(deviceLogin(b, "camilla2"), 429);
}

TEST(Instances, APhoneAndAConsoleMayMeetAnyInstance)
{
    testsupport::TestDatabase place;
    Instance a(place.location()), b(place.location());
    auto login = a.client().Post("/Dispositivos/Sesion", R"({"usuario":"jperez","password":"camilla1"})", "application/json");
    ASSERT_TRUE(login && login->status == 200);
    const std::string token = json::parse(login->body)["token"].get<std::string>();
    httplib::Client phone = b.client();
    phone.set_bearer_token_auth(token);
    const auto traslados = phone.Get(servicetest::traslados(1, Epoch).c_str());
    ASSERT_TRUE(traslados && traslados->status == 200);

    // The console polling one instance hears of a write the phone made at the other.
    const auto console = consoleLogin(b);
    ASSERT_TRUE(console);
    const httplib::Headers headers{{"Cookie", console->cookie}, {"Origin", b.origin()}};
    const json first = json::parse(b.client().Get("/console/api/estado", headers)->body);
    httplib::Client writer = a.client();
    writer.set_bearer_token_auth(token);
    json transfer;
    for (const auto &t : json::parse(traslados->body))
        if (transfer.is_null() && t["idEstado"] == 0)
            transfer = t;
    ASSERT_FALSE(transfer.is_null()) << traslados->body;
    json moved = transfer;
    moved["idEstado"] = 2;
    moved["fechaModificacion"] = Epoch;
    const auto put = writer.Put(("/Traslados/" + std::to_string(transfer["idTraslado"].get<int>())).c_str(), moved.dump(),
                                "application/json");
    ASSERT_TRUE(put && put->status == 200) << (put ? put->body : "no answer");
    const json next = json::parse(b.client().Get(("/console/api/estado?cambio=" + first["cambio"].get<std::string>()).c_str(), headers)->body);
    EXPECT_NE(next["cambio"], first["cambio"]);
    EXPECT_EQ(keys(next["traslados"], "idTraslado").count(transfer["idTraslado"].get<int>()), 1u) << next.dump();
    // Its board knows when the phone was last heard of, and its write, at the other instance.
    const json bearer = byKey(next["camilleros"], "idUsuario", 1);
    EXPECT_EQ(bearer["segundosSinContacto"], 0) << bearer.dump();
    EXPECT_EQ(bearer["escriturasRecientes"], 1) << bearer.dump();
}

} // namespace
