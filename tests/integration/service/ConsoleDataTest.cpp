// What the console shows and does: its board follows the bearers' own requests, its writes reach
// the bearers' reads, and bad forms store nothing.

#include "ConsoleClient.h"

#include "service/Contacts.h"

using namespace servicetest;

namespace {

// Each test writes through one side and reads through the other: h sends what a bearer's phone
// would send, console sends what the supervisor's page would. h is declared before console because
// console is built from it. SetUp uses ASSERT, so a refused login ends the test before its body
// runs.
struct Console : ::testing::Test {
    ServiceHarness h;
    ConsoleClient console{h};
    void SetUp() override { ASSERT_EQ(console.login("asanchez", "supervisa1"), 200); }

    // Fetches the state anew on every call, so a row is a snapshot and must be asked for again
    // after a write. A missing bearer has to be reported as a failure here: the null returned for
    // it would otherwise satisfy checks such as is_null() on one of its fields.
    json board(int bearer)
    {
        const json state = console.getJson("/console/api/estado");
        for (const auto &row : state["camilleros"])
            if (row["idUsuario"] == bearer)
                return row;
        ADD_FAILURE() << "no bearer " << bearer << " on the board";
        return {};
    }
    // Gives 0 when no response came at all, so a lost connection fails the caller's status check
    // instead of dereferencing an empty result.
    int create(const json &form)
    {
        auto res = console.send("POST", "/console/api/traslados", form);
        return res ? res->status : 0;
    }
};

TEST_F(Console, TheBoardFollowsTheBearersRequests)
{
    EXPECT_TRUE(board(1)["segundosSinContacto"].is_null()); // never seen
    h.get(traslados(1, Epoch));
    ASSERT_EQ(h.send("PUT", "/Traslados/1", R"({"idTraslado":1,"idEstado":3})"), 200);
    ASSERT_EQ(h.send("PUT", "/UsuariosCamilleros/1", R"({"idUsuario":1,"activo":false,"turnoActivo":true})"), 200);
    ASSERT_EQ(h.send("POST", "/UsuariosCamillerosObservaciones",
                     R"({"id":0,"idUsuario":1,"fechaHora":"2024-05-06T10:00:01","evento":"OCUPADO","observacion":"<b>Almuerzo</b>"})"),
              200);
    // Bearer 1 is the sender here, and the unread message is counted in sinLeer on the sender's
    // row.
    ASSERT_EQ(h.send("POST", "/Mensajes",
                     R"({"id":0,"fechaHora":"2024-05-06T10:00:02","mensaje":"Voy","idUsuarioOrigen":1,"idUsuarioDestino":16,"leido":false,"tipo":"U"})"),
              200);
    h.advanceSeconds(30);

    const json row = board(1);
    EXPECT_EQ(row["activo"], false);
    EXPECT_EQ(row["turnoActivo"], true);
    EXPECT_EQ(row["motivoOcupado"], "<b>Almuerzo</b>"); // as the bearer wrote it; the page shows it as text
    EXPECT_EQ(row["segundosSinContacto"], 30);
    // The two PUTs and two POSTs above make 4; the bearer's GET of the transfers is not counted as
    // a write.
    EXPECT_EQ(row["escriturasRecientes"], 4);
    EXPECT_EQ(row["enCurso"]["idTraslado"], 1);
    EXPECT_EQ(row["enCurso"]["idEstado"], 3);
    EXPECT_FALSE(row["enCurso"]["estado"].get<std::string>().empty());
    EXPECT_EQ(row["sinLeer"], 1);
    // Bearer 2 has asked for nothing, so neither bearer 1's requests nor the console's own reads
    // may count as contact for it.
    EXPECT_TRUE(board(2)["segundosSinContacto"].is_null());

    ASSERT_EQ(console.send("PUT", "/console/api/mensajes/leidos", {{"idUsuario", 1}})->status, 200);
    EXPECT_EQ(board(1)["sinLeer"], 0);
    // The writes were already 30 seconds old, so they are now RecentSeconds + 30 old and outside
    // the window.
    h.advanceSeconds(service::Contacts::RecentSeconds);
    EXPECT_EQ(board(1)["escriturasRecientes"], 0);
}

TEST_F(Console, ANewTransferReachesTheBearerWithItsDestinationsInOrder)
{
    // Taken before the transfer is created, so that the later reads ask as a phone that already
    // holds everything up to this point.
    const std::string stamp = newest(h.get(traslados(2, Epoch)));
    // The destinations go in as 8 then 6, against numeric order, so a service that sorted them
    // would be caught below.
    ASSERT_EQ(create({{"numeroAdmision", nullptr}, {"idSitioOrigen", 1}, {"destinos", {8, 6}}, {"accesorios", {3}},
                      {"idTipoTraslado", 1}, {"idMedioTransporte", 2}, {"idaYVuelta", true},
                      {"fechaHora", "2024-05-06T10:30:00"}, {"observacion", "Con oxígeno"}, {"urgente", true},
                      {"idUsuarioCamillero", 2}}),
              201);
    const json list = h.get(traslados(2, stamp));
    const auto made = std::find_if(list.begin(), list.end(), [](const json &t) { return t["idSitioOrigen"] == 1 && t["idaYVuelta"] == true; });
    ASSERT_NE(made, list.end()) << list.dump();
    const json t = *made;
    // The urgent flag comes back as the "(*) " put before the text that was sent.
    EXPECT_EQ(t["observacion"], "(*) Con oxígeno");
    EXPECT_EQ(t["idEstado"], 0);
    EXPECT_EQ(t["idUsuarioConsola"], 4); // the supervisor who dispatched it
    EXPECT_EQ(t["fechaHora"], "2024-05-06T10:30:00");
    const int id = t["idTraslado"];
    // Collected in the order served, and arrays compare by position: 6 then 8 would fail.
    json destinations = json::array();
    for (const auto &d : h.get("/TrasladosDestinos?idUsuario=2&fechaModificacion=" + stamp))
        if (d["idTraslado"] == id)
            destinations.push_back(d["idDestino"]);
    EXPECT_EQ(destinations, json({8, 6}));
    // An anonymous patient of its own, so the card has a name to show and no wristband to read.
    const json patients = h.get("/Pacientes?idUsuario=2&fechaModificacionTraslado=" + stamp + "&fechaModificacion=" + Epoch);
    // The form sent a null admission number, yet the transfer carries one, and it must lead to a
    // patient the bearer can also read.
    const auto patient = std::find_if(patients.begin(), patients.end(), [&](const json &p) { return p["numeroAdmision"] == t["numeroAdmision"]; });
    ASSERT_NE(patient, patients.end());
    EXPECT_EQ((*patient)["tipoPaciente"], "A");
}

TEST_F(Console, AFormThatCannotBeATransferStoresNothing)
{
    // Each case changes or adds one key of this form, so a 400 can only come from that key. The
    // last line of the test sends it untouched and gets 201, which shows that the rest of the form
    // is acceptable.
    const json good = {{"numeroAdmision", "ADM-240101"}, {"idSitioOrigen", 1}, {"destinos", {6}}, {"idUsuarioCamillero", 1}};
    const struct {
        const char *name;
        const char *key;
        json value;
    } bad[] = {
        {"no bearer", "idUsuarioCamillero", nullptr},  {"a supervisor", "idUsuarioCamillero", 4},
        {"no origin", "idSitioOrigen", nullptr},       {"unknown origin", "idSitioOrigen", 999},
        {"no destination", "destinos", json::array()}, {"unknown destination", "destinos", {6, 999}},
        {"unknown patient", "numeroAdmision", "ADM-000"}, {"unknown accessory", "accesorios", {999}},
        {"bad time", "fechaHora", "mañana"},           {"round trip not a yes or no", "idaYVuelta", "sí"},
        {"urgency not a yes or no", "urgente", 1},     {"destinations not a list", "destinos", 6},
    };
    // The count catches a row stored before the form was refused. It is compared again before the
    // good form is sent, since that one does add a transfer.
    const size_t before = h.get("/admin/traslados").size();
    for (const auto &b : bad) {
        json form = good;
        form[b.key] = b.value;
        EXPECT_EQ(create(form), 400) << b.name;
    }
    EXPECT_EQ(h.get("/admin/traslados").size(), before);
    EXPECT_EQ(create(good), 201);
}

TEST_F(Console, ReassignAndCancelOnlyOpenTransfersAndTheCancelKeepsItsReason)
{
    ASSERT_EQ(console.send("PUT", "/console/api/traslados/2/camillero", {{"idUsuarioCamillero", 3}})->status, 200);
    EXPECT_EQ(h.get("/admin/traslados/2")["traslado"]["idUsuarioCamillero"], 3);
    // A user who cannot take the transfer is a bad form, 400; the 409 further down is kept for
    // transfers already closed.
    EXPECT_EQ(console.send("PUT", "/console/api/traslados/2/camillero", {{"idUsuarioCamillero", 16}})->status, 400);

    // A reason of spaces alone counts as none. The next request succeeds, so the refused one left
    // the transfer open.
    EXPECT_EQ(console.send("POST", "/console/api/traslados/2/cancelar", {{"motivo", "  "}})->status, 400);
    ASSERT_EQ(console.send("POST", "/console/api/traslados/2/cancelar", {{"motivo", "Paciente dado de alta"}})->status, 200);
    const json detail = h.get("/admin/traslados/2");
    EXPECT_EQ(detail["traslado"]["idEstado"], 11);
    const json notes = detail["observaciones"];
    // Must stop the test when there are no notes, because back() on an empty array is undefined.
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back()["idTipoObservacion"], 13);
    EXPECT_EQ(notes.back()["observacion"], "Paciente dado de alta");

    // Closed: finished (7) or just cancelled (2).
    for (int id : {7, 2}) {
        // Both bodies are well formed, so what is refused is the state of the transfer.
        EXPECT_EQ(console.send("PUT", "/console/api/traslados/" + std::to_string(id) + "/camillero", {{"idUsuarioCamillero", 2}})->status, 409);
        EXPECT_EQ(console.send("POST", "/console/api/traslados/" + std::to_string(id) + "/cancelar", {{"motivo", "x"}})->status, 409);
    }
    EXPECT_EQ(console.send("POST", "/console/api/traslados/999/cancelar", {{"motivo", "x"}})->status, 404);
}

// A transfer closed today stays in the day's list whatever day it was due, so the dispatcher sees
// what they just cancelled instead of the row vanishing.
TEST_F(Console, ATransferClosedTodayStaysInTheListOfTheDay)
{
    ASSERT_EQ(create({{"numeroAdmision", nullptr}, {"idSitioOrigen", 1}, {"destinos", {8}}, {"idTipoTraslado", 1},
                      {"idMedioTransporte", 2}, {"fechaHora", "2024-05-07T09:00:00"}, {"idUsuarioCamillero", 2}}),
              201);
    // Returns null for a transfer that is not in the list, which is how the checks below tell
    // present from gone.
    const auto listed = [&](int id) {
        const json state = console.getJson("/console/api/estado");
        for (const auto &t : state["traslados"])
            if (t["idTraslado"] == id)
                return t;
        return json();
    };
    const json all = console.getJson("/console/api/estado")["traslados"];
    // create() gives back only a status, so the new transfer is found as the one with the highest
    // id in the list.
    const int id = std::max_element(all.begin(), all.end(), [](const json &a, const json &b) { return a["idTraslado"] < b["idTraslado"]; })->at("idTraslado");
    ASSERT_FALSE(listed(id).is_null()); // open: listed although due tomorrow
    ASSERT_EQ(console.send("POST", "/console/api/traslados/" + std::to_string(id) + "/cancelar", {{"motivo", "Suspendido"}})->status, 200);
    EXPECT_EQ(listed(id)["idEstado"], 11);
    // Closed on an earlier day and due on another: no longer the day's business.
    h.advanceSeconds(2 * 24 * 3600);
    // The clock is now on 8 May, while the transfer was closed on the 6th and due on the 7th.
    EXPECT_TRUE(listed(id).is_null());
}

} // namespace
