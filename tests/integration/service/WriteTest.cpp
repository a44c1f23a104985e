// Writes from the device reach the next read, repeats of a write are harmless, bodies that are
// not the record are refused without storing anything, and a transfer's last pause is kept.

#include "ServiceTestSupport.h"

#include "platform/PasswordHash.h"

#include <functional>

using namespace servicetest;

namespace {

// readAfter runs before the write because a stamp taken afterwards would already cover it, and the
// read would miss the change. check returns void since the ASSERT macros demand it; a failed
// ASSERT leaves just that function.
struct WriteCase {
    const char *name;
    const char *method;
    const char *path;
    const char *body;
    std::function<std::string(ServiceHarness &)> readAfter; // built from stamps held before the write
    std::function<void(const json &)> check;                // on that read, after the write was sent twice
};

const WriteCase writes[] = {
    {"bearer status", "PUT", "/UsuariosCamilleros/1",
     R"({"idUsuario":1,"usuario":"jperez","password":"otra","activo":false,"turnoActivo":true,"pushNotificationID":"tok-123"})",
     [](ServiceHarness &h) {
         return "/UsuariosCamilleros?fechaModificacion=" + newest(h.get("/UsuariosCamilleros?fechaModificacion=" + Epoch));
     },
     [](const json &users) {
         // A single row: the write stamped user 1 alone, so the other users stay out of the
         // answer.
         ASSERT_EQ(users.size(), 1u);
         EXPECT_EQ(users[0]["idUsuario"], 1);
         EXPECT_EQ(users[0]["activo"], false);
         EXPECT_EQ(users[0]["turnoActivo"], true);
         EXPECT_EQ(users[0]["pushNotificationID"], "tok-123");
         // The device never changes the password: the hash still verifies the old one.
         EXPECT_TRUE(platform::password::verify(QString::fromStdString(users[0]["password"].get<std::string>()),
                                                QStringLiteral("camilla1")));
     }},
    {"transfer state", "PUT", "/Traslados/1", R"({"idTraslado":1,"idEstado":5,"idSitioActual":6})",
     [](ServiceHarness &h) { return traslados(1, newest(h.get(traslados(1, Epoch)))); },
     [](const json &list) {
         // A change to one transfer brings back the bearer's whole current list, so the row is
         // looked up by its id rather than by position.
         const json &t = byKey(list, "idTraslado", 1);
         EXPECT_EQ(t["idEstado"], 5);
         EXPECT_EQ(t["idSitioActual"], 6);
         EXPECT_EQ(t["idSitioOrigen"], 1); // console fields stay
     }},
    {"observation", "POST", "/TrasladosObservaciones",
     R"({"idTrasladoObservacion":0,"idTraslado":6,"fechaHora":"2024-05-06T10:00:07","idUsuario":1,"idTipoObservacion":16,"observacion":"TRASLADO REANUDADO"})",
     [](ServiceHarness &h) {
         // This list filters on two stamps, the transfers' and its own. Both are taken at their
         // newest, so that neither an old note nor an earlier transfer change adds rows to the
         // answer.
         const std::string t = newest(h.get(traslados(1, Epoch)));
         return "/TrasladosObservaciones?idUsuario=1&fechaModificacionTraslado=" + t + "&fechaModificacion="
                + newest(h.get("/TrasladosObservaciones?idUsuario=1&fechaModificacionTraslado=" + t
                               + "&fechaModificacion=" + Epoch));
     },
     [](const json &notes) {
         // One row after two identical sends: the repeat added no second note although both
         // carried id 0, and the stored one got a positive id.
         ASSERT_EQ(notes.size(), 1u);
         EXPECT_GT(notes[0]["idTrasladoObservacion"].get<int>(), 0);
         EXPECT_EQ(notes[0]["observacion"], "TRASLADO REANUDADO");
         EXPECT_EQ(notes[0]["fechaHora"], "2024-05-06T10:00:07");
     }},
    {"message from the bearer", "POST", "/Mensajes",
     R"({"id":0,"fechaHora":"2024-05-06T10:05:00.25","mensaje":"Voy para allá","idUsuarioOrigen":1,"idUsuarioDestino":16,"leido":false,"tipo":"U"})",
     [](ServiceHarness &h) {
         // The stamp comes from fechaHora here, the date a message carries, rather than from
         // newest's default field.
         return "/Mensajes?idUsuario=1&fechaModificacion=" + newest(h.get("/Mensajes?idUsuario=1&fechaModificacion=" + Epoch), "fechaHora");
     },
     [](const json &messages) {
         ASSERT_EQ(messages.size(), 1u);
         EXPECT_GT(messages[0]["id"].get<int>(), 0);
         // The fraction comes back as sent, .25 and not padded to .250.
         EXPECT_EQ(messages[0]["fechaHora"], "2024-05-06T10:05:00.25");
         EXPECT_EQ(messages[0]["mensaje"], "Voy para allá");
     }},
    {"read mark", "PUT", "/Mensajes", R"({"id":3,"leido":true})",
     [](ServiceHarness &) { return std::string("/admin/mensajes?idUsuario=1"); },
     [](const json &messages) { EXPECT_EQ(byKey(messages, "id", 3)["leido"], true); }},
    {"bearer event", "POST", "/UsuariosCamillerosObservaciones",
     R"({"id":0,"idUsuario":1,"fechaHora":"2024-05-06T10:00:03","evento":"COMENZADO","observacion":""})",
     [](ServiceHarness &) { return std::string("/admin/eventos?idUsuario=1"); },
     [](const json &events) {
         // The read takes no stamp, so this count also relies on user 1 having no event before the
         // write.
         ASSERT_EQ(events.size(), 1u);
         EXPECT_EQ(events[0]["evento"], "COMENZADO");
     }},
};

TEST(Writes, ReachTheNextReadAndRepeatsAreHarmless)
{
    for (const WriteCase &w : writes) {
        SCOPED_TRACE(w.name);
        // A fresh service for each case keeps one write out of the next one's read.
        ServiceHarness h;
        const std::string read = w.readAfter(h);
        // The service's clock is moved on by hand, so that the write's stamp lies after the one
        // already built into `read`.
        h.advanceSeconds(1);
        EXPECT_EQ(h.send(w.method, w.path, w.body), 200);
        EXPECT_EQ(h.send(w.method, w.path, w.body), 200); // sent again after a lost answer
        w.check(h.get(read));
    }
}

TEST(Writes, BodiesThatAreNotTheRecordAreRefusedAndNothingIsStored)
{
    // The bodies fail in different ways: no JSON at all, an array, a missing or null idEstado, a
    // number sent as text, idTraslado 2 on the path of transfer 1, 1 where a boolean belongs, a
    // date that is none.
    const struct {
        const char *method, *path, *body;
    } refused[] = {
        {"PUT", "/Traslados/1", "not json"},
        {"PUT", "/Traslados/1", "[1,2]"},
        {"PUT", "/Traslados/1", "{}"},
        {"PUT", "/Traslados/1", R"({"idEstado":null})"},
        {"PUT", "/Traslados/1", R"({"idEstado":"5"})"},
        {"PUT", "/Traslados/1", R"({"idTraslado":2,"idEstado":5})"},
        {"PUT", "/Traslados/UpdateDestino/1", R"({"idEstado":5})"},
        {"PUT", "/UsuariosCamilleros/1", R"({"activo":1,"turnoActivo":true})"},
        {"POST", "/TrasladosObservaciones", R"({"idTraslado":1,"observacion":"x","fechaHora":"ayer"})"},
        {"POST", "/TrasladosPausados", R"({"idTraslado":1})"},
        {"POST", "/UsuariosCamillerosObservaciones", ""},
        {"POST", "/Mensajes", R"({"idUsuarioOrigen":1,"idUsuarioDestino":16,"mensaje":"hola","leido":"no"})"},
        {"PUT", "/Mensajes", R"({"leido":true})"},
    };
    ServiceHarness h;
    // Joins four admin reads into one text, so a changed field or an added row in transfer 1, the
    // messages, user 1's events or the users makes the comparison fail.
    const auto snapshot = [&h] {
        return h.get("/admin/traslados/1").dump() + h.get("/admin/mensajes").dump() + h.get("/admin/eventos?idUsuario=1").dump()
               + h.get("/admin/usuarios").dump();
    };
    const std::string before = snapshot();
    for (const auto &r : refused)
        EXPECT_EQ(h.send(r.method, r.path, r.body), 400) << r.method << " " << r.path << " " << r.body;
    EXPECT_EQ(snapshot(), before);
}

TEST(Writes, TheLastPauseOfEachTransferIsKept)
{
    ServiceHarness h;
    // Transfer 1 is paused twice with another transfer's pause in between: 5 has to replace 3, and
    // 4 has to stay with transfer 2.
    const std::pair<int, int> pauses[] = {{1, 3}, {2, 4}, {1, 5}}; // transfer, state before the pause
    for (const auto &[traslado, estado] : pauses)
        ASSERT_EQ(h.send("POST", "/TrasladosPausados",
                         json{{"id", 0}, {"idTraslado", traslado}, {"idEstado", estado}}.dump()),
                  200);
    EXPECT_EQ(h.get("/TrasladosPausados/?idTraslado=1")["idEstado"], 5);
    EXPECT_EQ(h.get("/TrasladosPausados/?idTraslado=2")["idEstado"], 4);
    // Transfer 3 was not paused above. The plain client is used because the status itself is
    // checked, not a parsed body.
    auto none = h.client().Get("/TrasladosPausados/?idTraslado=3");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 404);
}

} // namespace

TEST(Writes, AnswersAboutOneUserNeverCarryThePassword)
{
    ServiceHarness h;
    const auto put = h.client().Put("/UsuariosCamilleros/1", R"({"idUsuario":1,"activo":true,"turnoActivo":true})",
                                    "application/json");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200);
    // The answer is searched as text, so the clear password would be found under any field name;
    // the single-user read below must give null for it.
    EXPECT_EQ(put->body.find("camilla1"), std::string::npos) << put->body;
    EXPECT_TRUE(h.get("/UsuariosCamilleros/simple/1")["password"].is_null());
}
