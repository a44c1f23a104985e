// The administrative side: the log of what the service received, injected faults (which spare
// the admin interface itself), and a restart that keeps the data.

#include "ServiceTestSupport.h"

using namespace servicetest;

namespace {

// Turns a request without an answer into 0, so a cut connection or a stopped server can be
// compared like any status.
int status(const httplib::Result &res)
{
    return res ? res->status : 0;
}

TEST(RequestLog, ListsEveryContractRequestInOrderWithSecretsMasked)
{
    ServiceHarness h;
    // Clears what setting up the harness may have logged, so the indexes below start at the test's
    // own first request.
    h.send("DELETE", "/admin/requests", "");
    const std::string user = R"({"idUsuario":1,"password":"camilla1","activo":true,"turnoActivo":true,"pushNotificationID":"abcdefghijklmnop"})";
    h.get(traslados(1, Epoch));
    // Sits between two contract requests to show that admin requests leave no entry: four are sent
    // here and three are logged.
    h.get("/admin/traslados/1");
    h.send("PUT", "/UsuariosCamilleros/1", user);
    // A path the service does not know is logged like the others, which helps to find a device
    // that calls the wrong one.
    h.send("POST", "/NoExiste", "{}");

    const json log = h.get("/admin/requests");
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], (json{{"method", "GET"}, {"path", traslados(1, Epoch)}, {"body", ""}}));
    EXPECT_EQ(log[1]["path"], "/UsuariosCamilleros/1");
    const json body = json::parse(log[1]["body"].get<std::string>());
    EXPECT_EQ(body["password"], "********");
    // The first six characters stay readable, enough to tell devices apart, and the rest becomes
    // three dots.
    EXPECT_EQ(body["pushNotificationID"], "abcdef...");
    EXPECT_EQ(body["activo"], true);
    EXPECT_EQ(log[2]["path"], "/NoExiste");

    h.send("DELETE", "/admin/requests", "");
    // The log is empty even though a DELETE was just sent, because clearing it is an admin request
    // too.
    EXPECT_EQ(h.get("/admin/requests"), json::array());
}

TEST(Faults, StatusForTheNextRequestsOnlyAndNeverForTheAdminInterface)
{
    ServiceHarness h;
    // The two faults are spent on the first connection check and on the PUT. The admin request
    // between them uses none up, so the last check is answered normally.
    ASSERT_EQ(h.send("POST", "/admin/faults", R"({"status":503,"count":2})"), 200);
    EXPECT_EQ(status(h.client().Get("/checkConnection")), 503);
    EXPECT_EQ(status(h.client().Get("/admin/requests")), 200);
    EXPECT_EQ(h.send("PUT", "/Traslados/1", R"({"idEstado":2})"), 503);
    EXPECT_EQ(h.get("/admin/traslados/1")["traslado"]["idEstado"], 0); // refused writes store nothing
    EXPECT_EQ(status(h.client().Get("/checkConnection")), 200);
}

TEST(Faults, NarrowedToWritesOrAPathAndKeptUntilChanged)
{
    ServiceHarness h;
    // A negative count does not run out: the PUT is refused in each of the three rounds, while the
    // reads pass because the fault is limited to writes.
    ASSERT_EQ(h.send("POST", "/admin/faults", R"({"status":500,"count":-1,"writes":true})"), 200);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(status(h.client().Get("/checkConnection")), 200);
        EXPECT_EQ(h.send("PUT", "/Traslados/1", R"({"idEstado":2})"), 500);
    }
    // Changes just the fields it names. The status 500 and the endless count carry over from the
    // first plan, which is why reading /Sitios now fails.
    ASSERT_EQ(h.send("POST", "/admin/faults", R"({"writes":false,"path":"/Sitios"})"), 200);
    EXPECT_EQ(status(h.client().Get("/Sitios?fechaModificacion=2020-01-01T00:00:00.000")), 500);
    EXPECT_EQ(status(h.client().Get("/Motivos?fechaModificacion=2020-01-01T00:00:00.000")), 200);
    // The same write that was refused above now passes, since its path is not the one named.
    EXPECT_EQ(h.send("PUT", "/Traslados/1", R"({"idEstado":2})"), 200);
    ASSERT_EQ(h.send("DELETE", "/admin/faults", ""), 200);
    EXPECT_EQ(status(h.client().Get("/Sitios?fechaModificacion=2020-01-01T00:00:00.000")), 200);
}

TEST(Faults, DroppedConnectionsAnswerNothing)
{
    ServiceHarness h;
    // Dropped before handling: nothing stored, the device sends again.
    ASSERT_EQ(h.send("POST", "/admin/faults", R"({"dropCount":1})"), 200);
    // 0 means that no answer came, as opposed to an error status.
    EXPECT_EQ(h.send("PUT", "/Traslados/1", R"({"idEstado":2})"), 0);
    EXPECT_EQ(h.get("/admin/traslados/1")["traslado"]["idEstado"], 0);
    EXPECT_EQ(h.send("PUT", "/Traslados/1", R"({"idEstado":2})"), 200);
    EXPECT_EQ(h.get("/admin/traslados/1")["traslado"]["idEstado"], 2);

    // Dropped after handling (a lost answer): stored once, the repeat changes nothing.
    const std::string message = R"({"fechaHora":"2024-05-06T10:02:00","mensaje":"Listo","idUsuarioOrigen":1,"idUsuarioDestino":16,"tipo":"U"})";
    // Taken before the fault is set, as the harness may start with messages of its own.
    const size_t before = h.get("/admin/mensajes").size();
    ASSERT_EQ(h.send("POST", "/admin/faults", R"({"dropAfterCount":1})"), 200);
    EXPECT_EQ(h.send("POST", "/Mensajes", message), 0);
    EXPECT_EQ(h.get("/admin/mensajes").size(), before + 1);
    // The repeat is byte for byte the same message. The service answers 200 as for a new one, so
    // the device can drop it from its queue, yet the count stays at one more than before.
    EXPECT_EQ(h.send("POST", "/Mensajes", message), 200);
    EXPECT_EQ(h.get("/admin/mensajes").size(), before + 1);
    // Two PUTs and two POSTs. The reads and faults sent through the admin interface are not among
    // them.
    EXPECT_EQ(h.get("/admin/requests").size(), 4u); // dropped requests were received all the same
}

TEST(Server, RestartKeepsTheDatabaseAndCanReuseThePort)
{
    ServiceHarness h;
    ASSERT_EQ(h.send("PUT", "/Traslados/1", R"({"idEstado":3})"), 200);
    // Read before stopping, because the harness's client goes on calling this port.
    const int port = h.port();
    h.server().stop();
    EXPECT_EQ(status(h.client().Get("/checkConnection")), 0);
    ASSERT_EQ(h.server().start(QStringLiteral("127.0.0.1"), port), port);
    EXPECT_EQ(h.get("/admin/traslados/1")["traslado"]["idEstado"], 3);
}

TEST(Server, ConsoleMessageReachesTheBearerAfterTheNewestItHolds)
{
    ServiceHarness h;
    // The bearer asks for messages from the newest time it holds. A console message stamped no
    // later than that would be missed, so the service has to give it a later time.
    const std::string held = newest(h.get("/Mensajes?idUsuario=1&fechaModificacion=" + Epoch), "fechaHora");
    ASSERT_EQ(h.send("POST", "/admin/mensajes", R"({"idUsuarioDestino":1,"mensaje":"Pasá por Guardia"})"), 201);
    const json news = h.get("/Mensajes?idUsuario=1&fechaModificacion=" + held);
    ASSERT_EQ(news.size(), 1u);
    // The request named no sender; the service fills in the console's user.
    EXPECT_EQ(news[0]["idUsuarioOrigen"], 16);
    EXPECT_EQ(news[0]["leido"], false);
}

TEST(Server, ConsoleTransferDueSecondsFromTheServicesNow)
{
    ServiceHarness h;
    ASSERT_EQ(h.send("POST", "/admin/traslados",
                     R"({"idUsuarioCamillero":3,"numeroAdmision":"ADM-240109","idSitioOrigen":2,"destinos":[6],"enSegundos":959})"),
              201);
    const json mine = h.get("/admin/traslados?idUsuario=3");
    // New transfers get the highest id, so the largest one is the transfer just made. The search
    // ends at end() when the list is empty.
    const auto added = std::max_element(mine.begin(), mine.end(),
                                        [](const json &a, const json &b) { return a["idTraslado"] < b["idTraslado"]; });
    ASSERT_NE(added, mine.end());
    // 959 seconds are 15 minutes and 59 seconds, counted from the harness clock's 10:00:00.
    EXPECT_EQ((*added)["fechaHora"], "2024-05-06T10:15:59");
    // The delay must be a number; a text is refused as a bad request.
    EXPECT_EQ(h.send("PUT", "/admin/traslados/1", R"({"enSegundos":"pronto"})"), 400);
}

} // namespace
