// What the console's page follows: a poll that answers only what changed since the page's
// change number, each transfer's own history, the day's list across midnight, when the bearer's
// phone saw a transfer, and what waits too long.

#include "ConsoleClient.h"

using namespace servicetest;

namespace {

struct Desk : ::testing::Test {
    ServiceHarness h;
    ConsoleClient console{h};
    void SetUp() override { ASSERT_EQ(console.login("asanchez", "supervisa1"), 200); }

    json poll(const std::string &number) { return console.getJson("/console/api/estado?cambio=" + number); }
    static std::set<int> ids(const json &list, const char *key = "idTraslado") { return keys(list, key); }
    void state(int transfer, int code, int site = 0)
    {
        json body = {{"idTraslado", transfer}, {"idEstado", code}};
        if (site)
            body["idSitioActual"] = site;
        ASSERT_EQ(h.send("PUT", "/Traslados/" + std::to_string(transfer), body.dump()), 200);
    }
    void event(int bearer, const std::string &evento, const std::string &at)
    {
        ASSERT_EQ(h.send("POST", "/UsuariosCamillerosObservaciones",
                         json{{"id", 0}, {"idUsuario", bearer}, {"fechaHora", at}, {"evento", evento}, {"observacion", ""}}.dump()),
                  200);
    }
    void note(int transfer, int kind, const std::string &text, const std::string &at)
    {
        ASSERT_EQ(h.send("POST", "/TrasladosObservaciones",
                         json{{"idTrasladoObservacion", 0}, {"idTraslado", transfer}, {"fechaHora", at}, {"idUsuario", 1},
                              {"idTipoObservacion", kind}, {"observacion", text}}.dump()),
                  200);
    }
    json history(int transfer) { return console.getJson("/console/api/traslados/" + std::to_string(transfer)); }
    json listed(int transfer)
    {
        const json all = poll("");
        for (const auto &t : all["traslados"])
            if (t["idTraslado"] == transfer)
                return t;
        return json();
    }
};

TEST_F(Desk, ThePollAnswersOnlyTheRowsChangedSinceThePagesNumber)
{
    const json first = poll("");
    EXPECT_EQ(first["completo"], true);
    EXPECT_GE(first["traslados"].size(), 12u);
    const std::string number = first["cambio"];
    const json quiet = poll(number);
    EXPECT_FALSE(quiet.contains("traslados"));
    EXPECT_TRUE(quiet.contains("camilleros"));

    state(2, 2);
    ASSERT_EQ(h.send("POST", "/Mensajes", R"({"id":0,"fechaHora":"2024-05-06T09:00:00","mensaje":"Voy","idUsuarioOrigen":1,"idUsuarioDestino":16,"leido":false,"tipo":"U"})"),
              200);
    const json next = poll(number);
    EXPECT_FALSE(next.contains("completo"));
    EXPECT_EQ(ids(next["traslados"]), std::set<int>{2});
    EXPECT_EQ(byKey(next["traslados"], "idTraslado", 2)["estado"], "INICIADO");
    // A message dated before the page's last look still comes: it is the change that counts.
    ASSERT_EQ(next["mensajes"].size(), 1u);
    EXPECT_EQ(next["mensajes"][0]["mensaje"], "Voy");
    EXPECT_TRUE(next["quitados"].empty());
    EXPECT_FALSE(poll(next["cambio"]).contains("traslados"));

    // A page that opens gets its first screenful first: the day's first rows by time.
    const json top = console.getJson("/console/api/estado?cambio=&primeros=3");
    EXPECT_EQ(top["parcial"], true);
    ASSERT_EQ(top["traslados"].size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(top["traslados"][i]["idTraslado"], first["traslados"][i]["idTraslado"]);
    EXPECT_EQ(byKey(first["traslados"], "idTraslado", 1)["paciente"], "GARCÍA, MARÍA ELENA");

    // A number the service never gave (or garbage) gets everything again.
    for (const std::string bad : {"999999999", "x", "-1"})
        EXPECT_EQ(poll(bad)["completo"], true) << bad;
}

TEST_F(Desk, ATransfersHistoryHoldsItsOwnEventsOnlyAmongAnotherTransfersEvents)
{
    // Bearer 1 starts 1, pauses it; starts 3 and finishes it; 1 is resumed and finished. The times
    // are the phone's own, close together, so that matching by bearer and time would mix them.
    state(1, 2);
    event(1, "COMENZADO", "2024-05-06T10:00:01");
    note(1, 17, "Ascensor ocupado", "2024-05-06T10:00:02");
    state(1, 17);
    event(1, "DEMORADO", "2024-05-06T10:00:02");
    state(3, 2);
    event(1, "COMENZADO", "2024-05-06T10:00:03");
    event(1, "DISPONIBLE", "2024-05-06T10:00:03");
    state(3, 8);
    event(1, "FINALIZADO", "2024-05-06T10:00:04");

    const json one = history(1);
    std::vector<std::string> events;
    for (const auto &e : one["eventos"])
        events.push_back(e["evento"]);
    EXPECT_EQ(events, (std::vector<std::string>{"COMENZADO", "DEMORADO"}));
    ASSERT_EQ(one["estados"].size(), 2u);
    EXPECT_EQ(one["estados"][1]["estado"], "DEMORADO");
    EXPECT_EQ(one["fila"]["estado"], "DEMORADO"); // not the table's "PAUSADO"
    EXPECT_EQ(listed(1)["estado"], "DEMORADO");
    const json three = history(3);
    events.clear();
    for (const auto &e : three["eventos"])
        events.push_back(e["evento"]);
    EXPECT_EQ(events, (std::vector<std::string>{"COMENZADO", "FINALIZADO"}));
    EXPECT_EQ(console.get("/console/api/traslados/999")->status, 404);
}

TEST_F(Desk, ATypedCodeIsShownAsRejectedWhenTheTransferDoesNotHaveIt)
{
    // Transfer 1: means MT-C01, origin SIT-0101, destination SIT-0610, patient ADM-240101 / 14567890.
    const struct {
        const char *text;
        json rejected;
    } cases[] = {
        {"SE LEYO EL MEDIO DE TRANSPORTE mt-c01 MANUALMENTE", false},
        {"SE LEYO EL MEDIO DE TRANSPORTE MT-C02 MANUALMENTE", true},
        {"SE LEYO EL ORIGEN SIT-0101 MANUALMENTE", false},
        {"SE LEYO EL DESTINO SIT-0101 MANUALMENTE", true},
        {"SE LEYO EL PACIENTE HC-14567890 MANUALMENTE tipeado", false},
        {"SE LEYO EL PACIENTE ADM-2401019 MANUALMENTE tipeado", true},
        {"una nota cualquiera", nullptr},
    };
    int i = 0;
    for (const auto &c : cases)
        note(1, 18, c.text, "2024-05-06T10:00:" + std::to_string(10 + i++));
    const json notes = history(1)["observaciones"];
    for (const auto &c : cases) {
        const auto it = std::find_if(notes.begin(), notes.end(), [&](const json &n) { return n["observacion"] == c.text; });
        ASSERT_NE(it, notes.end()) << c.text;
        EXPECT_EQ(it->value("rechazado", json()), c.rejected) << c.text;
    }
}

// The list held at 23:50 is the list at 00:10, and a detail opened on a transfer that left the
// list still has its state's name and its destinations.
TEST_F(Desk, AtMidnightTheDaysListKeepsWhatItHeld)
{
    h.advanceSeconds(13 * 3600 + 50 * 60); // 23:50
    state(1, 2);
    state(1, 8);
    const std::set<int> before = ids(poll("")["traslados"]);
    EXPECT_TRUE(before.count(1));
    h.advanceSeconds(20 * 60); // 00:10 the next day
    EXPECT_EQ(ids(poll("")["traslados"]), before);
    h.advanceSeconds(24 * 3600);
    EXPECT_TRUE(listed(1).is_null());
    const json detail = history(1);
    EXPECT_EQ(detail["fila"]["estado"], "FINALIZADO");
    EXPECT_EQ(detail["fila"]["destinos"], json({6}));
}

TEST_F(Desk, TheBearersPhoneSeesATransferOnItsFirstLoadAfterTheAssignment)
{
    ASSERT_EQ(console.send("PUT", "/console/api/traslados/12/camillero", {{"idUsuarioCamillero", 2}})->status, 200);
    const std::string number = poll("")["cambio"];
    EXPECT_TRUE(listed(12)["visto"].is_null());
    EXPECT_EQ(listed(12)["asignado"], "2024-05-06T10:00:00");
    h.advanceSeconds(90);
    h.get(traslados(2, Epoch));
    const json seen = poll(number);
    EXPECT_EQ(ids(seen["traslados"]).count(12), 1u);
    EXPECT_EQ(byKey(seen["traslados"], "idTraslado", 12)["visto"], "2024-05-06T10:01:30");
    h.advanceSeconds(60);
    h.get(traslados(2, Epoch)); // a later load keeps the first time
    EXPECT_EQ(listed(12)["visto"], "2024-05-06T10:01:30");
    // Handed on: the new bearer has not seen it.
    ASSERT_EQ(console.send("PUT", "/console/api/traslados/12/camillero", {{"idUsuarioCamillero", 3}})->status, 200);
    EXPECT_TRUE(listed(12)["visto"].is_null());
    // A state written from the phone tells it has the transfer.
    h.advanceSeconds(30);
    state(12, 2);
    EXPECT_EQ(listed(12)["visto"], "2024-05-06T10:03:00");
}

TEST_F(Desk, WhatWaitsTooLongNeedsAttentionUntilAcknowledged)
{
    const auto band = [&] {
        std::map<std::string, json> out;
        const json all = poll("");
        for (const auto &a : all["atencion"])
            out[a["tipo"].get<std::string>() + "-" + std::to_string(a.value("idTraslado", 0))] = a;
        return out;
    };
    // At 10:00 transfer 11 (bearer 2, state 5) is walking; 1 (URGENTE) is due at 10:12.
    EXPECT_FALSE(band().count("sinComenzar-1"));
    h.get(traslados(2, Epoch));
    h.advanceSeconds(22 * 60 + 1); // 10 min past its time, and 22 min without a write from bearer 2
    auto now = band();
    ASSERT_TRUE(now.count("sinComenzar-1"));
    EXPECT_EQ(now["sinComenzar-1"]["motivo"], "URGENTE sin comenzar");
    EXPECT_EQ(now["sinComenzar-1"]["desde"], "2024-05-06T10:12:00");
    EXPECT_FALSE(now.count("sinComenzar-2")); // INTERNO, due 10:30: 30 min allowed
    ASSERT_TRUE(now.count("silencio-11"));
    EXPECT_EQ(now["silencio-11"]["idUsuario"], 2);

    // A write from the bearer ends the silence; an acknowledgement ends the other.
    ASSERT_EQ(h.send("PUT", "/UsuariosCamilleros/2", R"({"idUsuario":2,"activo":false,"turnoActivo":true})"), 200);
    ASSERT_EQ(console.send("POST", "/console/api/atencion", {{"clave", now["sinComenzar-1"]["clave"]}})->status, 200);
    now = band();
    EXPECT_FALSE(now.count("silencio-11"));
    EXPECT_FALSE(now.count("sinComenzar-1"));

    // The allowances are settings.
    ASSERT_EQ(h.client().Put("/admin/ajustes", R"({"permisoInicio":60})", "application/json")->status, 200);
    h.advanceSeconds(10 * 60);
    EXPECT_TRUE(band().count("sinComenzar-2"));
    EXPECT_EQ(h.client().Put("/admin/ajustes", R"({"permisoInicio":"mucho"})", "application/json")->status, 400);
}

TEST_F(Desk, TheSuggestedBearersComeBestFirstWithTheirReasons)
{
    // Bearer 3 (Lucas) holds one open transfer and was last at site 3; 2 holds two; 1 holds six.
    state(12, 3, 3);
    const json list = console.getJson("/console/api/sugerencias?idSitioOrigen=3");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["idUsuario"], 3);
    EXPECT_GT(list[0]["puntaje"], list[1]["puntaje"]);
    const json reasons = list[0]["motivos"];
    EXPECT_NE(std::find(reasons.begin(), reasons.end(), "está en el origen"), reasons.end()) << reasons.dump();
    EXPECT_EQ(console.get("/console/api/sugerencias?idSitioOrigen=x")->status, 400);
}

} // namespace
