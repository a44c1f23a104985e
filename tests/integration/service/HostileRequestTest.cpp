// Requests that once crashed, poisoned or starved the service: each one is refused or
// survived, and the service goes on answering everyone else.

#include "ServiceTestSupport.h"

#include "RawConnection.h"
#include "TestCertificate.h"

#include "service/Database.h"
#include "service/Hospital.h"
#include "service/Routes.h"

#include <memory>
#include <regex>
#include <vector>

using namespace servicetest;
using testsupport::RawConnection;

namespace {

// A Result is false when no answer came, so that case becomes 0 instead of a read through a null
// response. As 0 is no HTTP code, a comparison with 200 then fails plainly.
int status(const httplib::Result &res)
{
    return res ? res->status : 0;
}

// The status line's code of a raw answer, 0 when none came.
int statusOf(const std::string &answer)
{
    // The prefix is nine characters long, so atoi starts at the code and stops at the space after
    // it: "HTTP/1.1 413 ..." gives 413.
    return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(answer.c_str() + 9) : 0;
}

// Builds the request by hand so that the headers can contradict the body; no length is added here.
// Each line in `headers` must bring its own line end, because the one appended after them is the
// blank line that closes the head.
std::string rawRequest(const std::string &method, const std::string &path, const std::string &headers,
                       const std::string &body)
{
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nAuthorization: Bearer "
           + ServiceHarness::AdminToken + "\r\n" + headers + "\r\n" + body;
}

TEST(HostileRequests, AreRefusedAndTheServiceGoesOnServing)
{
    // Whole JSON texts, every bracket closed: a reader that recurses goes 100,000 levels deep.
    const std::string nestedArrays = std::string(100'000, '[') + std::string(100'000, ']');
    // A secret to mask beside them: the log then writes the text again.
    const std::string besideASecret = R"({"password":"camilla1","a":)" + nestedArrays + "}";
    const std::string length = "Content-Type: application/json\r\nContent-Length: ";
    // The oversized body really is sent: 2 << 20 is 2,097,152 bytes, as its header declares. The
    // case of 20,000,000 sends nothing after its head, so the 413 has to come from the header
    // alone.
    const struct {
        const char *name;
        std::string request;
        int status;
    } cases[] = {
        {"nested arrays to a write", rawRequest("PUT", "/Traslados/1", length + std::to_string(nestedArrays.size()) + "\r\n", nestedArrays), 400},
        {"nested arrays beside a secret", rawRequest("POST", "/Mensajes", length + std::to_string(besideASecret.size()) + "\r\n", besideASecret), 400},
        {"nested arrays to a read", rawRequest("POST", "/checkConnection", length + std::to_string(nestedArrays.size()) + "\r\n", nestedArrays), 404},
        {"nested arrays to the admin interface", rawRequest("POST", "/admin/faults", length + std::to_string(nestedArrays.size()) + "\r\n", nestedArrays), 400},
        {"nested arrays to no path at all", rawRequest("POST", "/NoExiste", length + std::to_string(nestedArrays.size()) + "\r\n", nestedArrays), 404},
        {"a body over 1 MiB", rawRequest("PUT", "/Traslados/1", length + "2097152\r\n", std::string(2 << 20, '[')), 413},
        {"20 MB announced, none sent", rawRequest("PUT", "/Traslados/1", length + "20000000\r\n", ""), 413},
        {"a body of undeclared length", rawRequest("PUT", "/Traslados/1", "Transfer-Encoding: chunked\r\n", "5\r\n[[[[[\r\n0\r\n\r\n"), 411},
        {"a compressed body", rawRequest("PUT", "/Traslados/1", length + "4\r\nContent-Encoding: gzip\r\n", "abcd"), 415},
        {"a length that is no number", rawRequest("PUT", "/Traslados/1", "Content-Length: 12ab\r\n", ""), 400},
    };
    // One service takes all the cases in turn, so harm done by one would also show in those after
    // it.
    ServiceHarness h;
    for (const auto &c : cases) {
        RawConnection connection(h.port());
        ASSERT_TRUE(connection.connected());
        connection.send(c.request);
        EXPECT_EQ(statusOf(connection.receiveAll()), c.status) << c.name;
        EXPECT_EQ(status(h.client().Get("/checkConnection")), 200) << c.name;
    }
    EXPECT_EQ(h.get("/admin/traslados/1")["traslado"]["idEstado"], 0); // nothing was stored
}

// A path that the route's pattern matches, for the patterns the service uses; a new kind of
// pattern fails the test below until it has a sample here.
std::string samplePath(const std::string &pattern)
{
    static const std::pair<std::string, std::string> samples[] = {
        {R"(([a-z0-9-]*(?:\.([a-z]+))?))", "index.html"}, {R"((\d+))", "1"}, {R"((\w+))", "Sitios"}, {"/?", ""}, {R"(\.)", "."}};
    std::string path = pattern;
    for (const auto &[from, to] : samples)
        for (size_t at = path.find(from); at != std::string::npos; at = path.find(from, at + to.size()))
            path.replace(at, from.size(), to);
    return path;
}

// Every route the service has, from its own table, so that a new one cannot be left out: a body
// nested far deeper than any reader may go is refused before anything reads it.
TEST(HostileRequests, EveryRouteRefusesADeeplyNestedBody)
{
    // Inside an object, where a handler that reads one of its keys copies the whole value.
    const std::string deep = R"({"usuario":)" + std::string(200'000, '[') + std::string(200'000, ']') + R"(,"password":"x"})";
    ServiceHarness h;
    const auto &routes = h.server().routes();
    ASSERT_GT(routes.size(), 30u);
    const std::string headers = "Content-Type: application/json\r\nContent-Length: " + std::to_string(deep.size()) + "\r\n";
    for (const auto &route : routes) {
        const std::string path = samplePath(route.pattern);
        ASSERT_TRUE(std::regex_match(path, std::regex(route.pattern))) << "no sample path for " << route.pattern;
        RawConnection connection(h.port());
        ASSERT_TRUE(connection.connected());
        connection.send(rawRequest(route.method, path, headers, deep));
        const int answer = statusOf(connection.receiveAll());
        // httplib reads no body of a GET: the answer is the route's own.
        if (route.method != "GET") {
            EXPECT_EQ(answer, 400) << route.method << " " << path;
        }
        ASSERT_EQ(status(h.client().Get("/checkConnection")), 200) << route.method << " " << path;
    }
}

TEST(HostileRequests, TheRequestLogStaysReadableAndBounded)
{
    ServiceHarness h;
    // Not valid UTF-8: 0xff and 0xfe occur in no sequence, 0xc3 lacks its second byte and 0x80 has
    // no lead byte. The log must still mask the password and come out as JSON.
    const std::string notText = "{\"mensaje\":\"\xff\xfe\xc3\",\"password\":\"camilla1\x80\"}";
    EXPECT_EQ(h.send("POST", "/Mensajes", notText), 400);
    // 921,600 bytes of filler stay below 1 MiB (1,048,576), so the expected refusal is 400 and not
    // 413, and the log has to cut the body.
    const std::string large = R"({"password":"camilla1","mensaje":")" + std::string(900 * 1024, 'x') + "\"}";
    EXPECT_EQ(h.send("POST", "/Mensajes", large), 400);

    auto res = h.client().Get("/admin/requests");
    ASSERT_EQ(status(res), 200);
    // With exceptions off, a broken log parses to a discarded value, which fails the count below
    // instead of throwing. The two entries are the two POSTs; this GET is not among them.
    const json log = json::parse(res->body, nullptr, false);
    ASSERT_EQ(log.size(), 2u);
    for (const auto &entry : log) {
        const std::string body = entry["body"];
        EXPECT_EQ(body.find("camilla1"), std::string::npos);
        EXPECT_LT(body.size(), 20'000u);
    }
}

TEST(HostileRequests, FarFutureDatesNeverReachTheStampClock)
{
    ServiceHarness h;
    const std::string farFuture = "9999-12-31T23:59:59.999";
    // The far date is accepted with the write, but the stamp read back below must carry the pinned
    // day.
    ASSERT_EQ(h.send("PUT", "/Traslados/1", R"({"idTraslado":1,"idEstado":3,"fechaModificacion":")" + farFuture + "\"}"), 200);
    ASSERT_EQ(h.send("POST", "/Mensajes",
                     R"({"fechaHora":")" + farFuture + R"(","mensaje":"x","idUsuarioOrigen":1,"idUsuarioDestino":16,"tipo":"U"})"),
              200);
    const std::string transfer = h.get("/admin/traslados/1")["traslado"]["fechaModificacion"];
    EXPECT_EQ(transfer.substr(0, 10), "2024-05-06");
    const json messages = h.get("/Mensajes?idUsuario=1&fechaModificacion=" + Epoch);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(newest(messages, "fechaHora").substr(0, 10), "2024-05-06");

    // A bearer who holds every message so far still gets the console's next one.
    const std::string held = newest(messages, "fechaHora");
    ASSERT_EQ(h.send("POST", "/admin/mensajes", R"({"idUsuarioDestino":1,"mensaje":"Pasá por Guardia"})"), 201);
    // Had the held stamp been in 9999, a message stamped on the pinned day could not be newer and
    // this read would be empty.
    EXPECT_EQ(h.get("/Mensajes?idUsuario=1&fechaModificacion=" + held).size(), 1u);
}

TEST(HostileRequests, ARowStampedFarAheadDoesNotCarryTheClockThereAfterARestart)
{
    testsupport::TestDatabase db;
    const QString path = db.location();
    const auto now = [] { return ServiceHarness::pinnedNow(); };
    {
        service::Hospital poisoned(path, now);
        poisoned.database().exec("UPDATE Traslados SET fechaModificacion = ?1 WHERE idTraslado = 1",
                                 {records::DateTime::fromParts(9999, 12, 31, 23, 59, 59).ticks()});
    }
    service::Hospital restarted(path, now);
    EXPECT_LT(restarted.clock().next(), records::DateTime::fromParts(2024, 5, 7, 0, 0, 0));
}

TEST(Server, RefusesAPortAnotherServerListensOn)
{
    ServiceHarness first;
    testsupport::TestDatabase other;
    service::Server second(other.location());
    EXPECT_EQ(second.start(QStringLiteral("127.0.0.1"), first.port()), -1);
    EXPECT_EQ(status(first.client().Get("/checkConnection")), 200);
}

// A client that sends its head one line every few seconds holds a connection; many of them
// must not leave the others unanswered.
TEST(Server, SlowClientsDoNotStarveTheOthers)
{
    ServiceHarness h;
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<RawConnection>(h.port()));
        ASSERT_TRUE(slow.back()->connected());
        // No blank line follows, so the head stays unfinished and the server has to keep waiting
        // for the rest.
        slow.back()->send("GET /checkConnection HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    httplib::Client client("127.0.0.1", h.port());
    client.set_read_timeout(30);
    EXPECT_EQ(status(client.Get("/checkConnection")), 200);
    for (const auto &connection : slow)
        EXPECT_TRUE(connection->quiet()); // still waiting for the rest of their heads
}

TEST(Server, ServesHttpsWithItsCertificate)
{
    QTemporaryDir dir;
    const auto certificate = testsupport::TestCertificate::writeTo(dir.path());
    testsupport::TestDatabase db;
    service::Server server(db.location());
    server.setCertificate(QString::fromStdString(certificate.certFile), QString::fromStdString(certificate.keyFile));
    const int port = server.start(QStringLiteral("127.0.0.1"), 0);
    ASSERT_GT(port, 0);

    httplib::SSLClient secure("127.0.0.1", port);
    secure.set_ca_cert_path(certificate.certFile.c_str());
    secure.enable_server_certificate_verification(true);
    secure.set_keep_alive(true);
    for (int i = 0; i < 3; ++i) // one connection, kept alive
        EXPECT_EQ(status(secure.Get("/checkConnection")), 200);
    // A device logs in for its token and writes with it, all over the one secure connection.
    auto login = secure.Post("/Dispositivos/Sesion", R"({"usuario":"jperez","password":"camilla1"})", "application/json");
    ASSERT_EQ(status(login), 200);
    secure.set_bearer_token_auth(nlohmann::json::parse(login->body)["token"].get<std::string>());
    EXPECT_EQ(status(secure.Put("/Traslados/1", R"({"idEstado":2})", "application/json")), 200);

    httplib::Client plain("127.0.0.1", port);
    plain.set_read_timeout(5);
    EXPECT_EQ(status(plain.Get("/checkConnection")), 0);

    service::Server unusable(dir.filePath(QStringLiteral("other.db")));
    unusable.setCertificate(QString::fromStdString(certificate.keyFile), QString::fromStdString(certificate.certFile));
    EXPECT_EQ(unusable.start(QStringLiteral("127.0.0.1"), 0), -1);
}

} // namespace
