// The day's report as the service keeps and serves it: how each wristband step was read (from
// the phone's writes as they come), the report and its CSV files behind the console's login,
// and the clock a simulated day sets.

#include "ConsoleClient.h"

#include "service/Server.h"

#include <QTemporaryDir>

using namespace servicetest;

namespace {

// One write from the phone. kind decides how code is read and which request play() sends; text
// matters only for a note.
struct Step {
    enum Kind { State, Note } kind;
    int code; // the state, or the note's kind
    std::string text = {};
};

Step state(int code)
{
    return {Step::State, code};
}

// The default text serves the notes of kinds 3 and 6 in the cases, where the kind alone marks a
// skipped reading.
Step note(int kind, std::string text = "PULSERA ILEGIBLE")
{
    return {Step::Note, kind, std::move(text)};
}

// Has to stay above cases, which copies it: objects in one file are initialized in the order they
// are defined. Kind 18 is also used for a typed site, so it is the patient in the text that makes
// this a typed wristband.
const std::string Typed = "SE LEYO EL PACIENTE ADM-240101 MANUALMENTE tipeado";

// The three numbers are what the steps add to the bearer's counts, not totals. State 4 after state
// 3 counts as scanned; a typed note between them makes it typed, and a note of kind 3 after them
// turns it into skipped. Repeats add nothing: two typed notes before one state 4 give 1, and so
// does state 4 sent three times.
struct Case {
    const char *name;
    std::vector<Step> steps;
    int escaneadas, tipeadas, salteadas;
} const cases[] = {
    {"scanned at the origin", {state(2), state(3), state(4)}, 1, 0, 0},
    {"typed at the origin", {state(2), state(3), note(18, Typed), state(4)}, 0, 1, 0},
    {"skipped at the origin", {state(2), state(3), state(4), note(3)}, 0, 0, 1},
    {"a typed site is no wristband", {state(2), state(3), state(4), state(5), note(18, "SE LEYO EL DESTINO SIT-0610 MANUALMENTE"), state(6)},
     1, 0, 0},
    {"typed twice, the first refused", {state(2), state(3), note(18, Typed), note(18, Typed), state(4)}, 0, 1, 0},
    {"in and out of a destination, the way back skipped, the end skipped",
     {state(2), state(3), state(4), state(5), state(6), state(14), note(18, Typed), state(15), state(7), note(6), state(16), note(6)},
     2, 1, 1},
    {"a retry and a resume read nothing more", {state(2), state(3), state(4), state(4), state(17), state(4)}, 1, 0, 0},
};

// A case runs as newTransfer, then play, with boardRow read before and after. All the cases of a
// test share one service, so counts pile up and only differences can be compared.
struct DayReportService : ::testing::Test {
    ServiceHarness h;
    ConsoleClient console{h};
    void SetUp() override { ASSERT_EQ(console.login("asanchez", "supervisa1"), 200); }

    // A new transfer for each case keeps the states of one case from being read as a continuation
    // of another. It returns a value, so it can only use EXPECT, and it gives 0 on failure.
    int newTransfer(int bearer)
    {
        auto res = h.client().Post("/admin/traslados",
                                   json{{"idUsuarioCamillero", bearer}, {"idSitioOrigen", 1}, {"numeroAdmision", "ADM-240101"},
                                        {"destinos", {6}}}.dump(),
                                   "application/json");
        EXPECT_TRUE(res && res->status == 201);
        return res ? json::parse(res->body)["traslado"]["idTraslado"].get<int>() : 0;
    }
    // Sends the steps strictly in order, since the order decides how a reading is counted. A
    // failed ASSERT leaves only this function; the caller goes on to its own checks.
    void play(int transfer, int bearer, const std::vector<Step> &steps)
    {
        for (const Step &s : steps) {
            if (s.kind == Step::State) {
                ASSERT_EQ(h.send("PUT", "/Traslados/" + std::to_string(transfer),
                                 json{{"idTraslado", transfer}, {"idEstado", s.code}, {"idUsuarioCamillero", bearer}}.dump()),
                          200);
            } else {
                // Two notes of one text are one note unless their times differ.
                ++m_notes;
                // Turns the counter into minutes and seconds: note 1 is at 10:00:01, note 61 at
                // 10:01:01.
                const std::string at = QStringLiteral("2024-05-06T10:%1:%2").arg(m_notes / 60, 2, 10, QLatin1Char('0'))
                                           .arg(m_notes % 60, 2, 10, QLatin1Char('0')).toStdString();
                ASSERT_EQ(h.send("POST", "/TrasladosObservaciones",
                                 json{{"idTrasladoObservacion", 0}, {"idTraslado", transfer}, {"fechaHora", at},
                                      {"idUsuario", bearer}, {"idTipoObservacion", s.code}, {"observacion", s.text}}.dump()),
                          200);
            }
        }
    }
    // Kept in the fixture and not in play(), so times do not start over with the next case.
    int m_notes = 0;
    // The empty change number asks for the full state, not only for what changed.
    json boardRow(int bearer)
    {
        const json board = console.getJson("/console/api/estado?cambio=")["camilleros"];
        return byKey(board, "idUsuario", bearer)["pulseras"];
    }
};

TEST_F(DayReportService, EachWristbandStepIsCountedScannedTypedOrSkippedForItsBearer)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const json before = boardRow(3);
        play(newTransfer(3), 3, c.steps);
        const json after = boardRow(3);
        EXPECT_EQ(after["escaneadas"].get<int>() - before["escaneadas"].get<int>(), c.escaneadas);
        EXPECT_EQ(after["tipeadas"].get<int>() - before["tipeadas"].get<int>(), c.tipeadas);
        EXPECT_EQ(after["salteadas"].get<int>() - before["salteadas"].get<int>(), c.salteadas);
    }
    // Over the seven cases the board has gained 5 scanned, 3 typed and 2 skipped. The report must
    // show the same totals for the bearer as the board does.
    const json total = boardRow(3);
    const json report = console.getJson("/console/api/informe");
    EXPECT_EQ(report["dia"], "2024-05-06");
    EXPECT_EQ(report["hoy"], "2024-05-06");
    const json &row = byKey(report["pulseras"], "idUsuario", 3);
    for (const char *key : {"escaneadas", "tipeadas", "salteadas"})
        EXPECT_EQ(row[key], total[key]) << key;
    // Another day holds none of them.
    EXPECT_EQ(console.getJson("/console/api/informe?dia=2024-05-05")["pulseras"], json::array());
}

TEST_F(DayReportService, TheReportAndItsTablesNeedTheConsolesLoginAndAValidDayAndTable)
{
    auto anonymous = h.anonymousClient();
    for (const char *path : {"/console/api/informe", "/console/api/informe.csv?tabla=horas"}) {
        auto res = anonymous.Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 401) << path;
    }
    // In turn: a month that does not exist, another date order, missing zeros, and no date at all.
    for (const char *day : {"2024-13-01", "06/05/2024", "2024-5-6", "x"}) {
        auto res = console.get(std::string("/console/api/informe?dia=") + day);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << day;
    }
    // The day is valid here, so the 404 is about the table's name.
    auto missing = console.get("/console/api/informe.csv?dia=2024-05-06&tabla=secreto");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);

    const json report = console.getJson("/console/api/informe?dia=2024-05-06");
    EXPECT_EQ(report["horas"].size(), 24u);
    // The names come from the report itself, so a table added to that list is checked here too.
    for (const auto &table : report["tablas"]) {
        auto res = console.get("/console/api/informe.csv?dia=2024-05-06&tabla=" + table.get<std::string>());
        ASSERT_TRUE(res && res->status == 200) << table;
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/csv; charset=utf-8; header=present");
        EXPECT_EQ(res->get_header_value("Content-Disposition"),
                  "attachment; filename=\"informe-2024-05-06-" + table.get<std::string>() + ".csv\"");
        // rfind from position 0 can only match at the very start, so 0 means that the body opens
        // with the UTF-8 byte order mark, which spreadsheets use to recognize the encoding.
        EXPECT_EQ(res->body.rfind("\xEF\xBB\xBF", 0), 0u) << table;
    }
}

TEST(TestClock, OnlyAServiceStartedWithItAndOnlyTheAdminTokenMoveItAndOnlyForward)
{
    QTemporaryDir dir;
    // Each round has a database of its own, so the second service starts with nothing from the
    // first.
    for (const bool settable : {false, true}) {
        service::Server server(dir.filePath(settable ? QStringLiteral("a.db") : QStringLiteral("b.db")));
        server.setAdminToken(QStringLiteral("tok"));
        server.setTestClock(settable);
        const int port = server.start();
        ASSERT_GT(port, 0);
        httplib::Client admin("127.0.0.1", port);
        admin.set_bearer_token_auth("tok");
        const std::string to = R"({"ahora":"2031-03-04T08:00:00.000"})";
        auto res = admin.Put("/admin/reloj", to, "application/json");
        ASSERT_TRUE(res);
        if (!settable) {
            // The token is right, so without the setting the clock answers as a path that does not
            // exist, even to the admin.
            EXPECT_EQ(res->status, 404);
            continue;
        }
        EXPECT_EQ(res->status, 200) << res->body;
        EXPECT_EQ(json::parse(admin.Get("/admin/reloj")->body)["ahora"], "2031-03-04T08:00:00");
        // The clock stands there: a transfer made now is due then.
        auto made = admin.Post("/admin/traslados", R"({"idUsuarioCamillero":1,"idSitioOrigen":1})", "application/json");
        ASSERT_TRUE(made && made->status == 201);
        EXPECT_EQ(json::parse(made->body)["traslado"]["fechaHora"], "2031-03-04T08:00:00");
        // One second back is a conflict with the present time, unlike the unreadable time below,
        // which is a bad request.
        EXPECT_EQ(admin.Put("/admin/reloj", R"({"ahora":"2031-03-04T07:59:59.000"})", "application/json")->status, 409);
        EXPECT_EQ(admin.Put("/admin/reloj", R"({"ahora":"mañana"})", "application/json")->status, 400);
        EXPECT_EQ(admin.Put("/admin/reloj", R"({"ahora":"2031-03-04T09:00:00"})", "application/json")->status, 200);

        // A console session opens /admin/, but not the clock.
        httplib::Client page("127.0.0.1", port);
        const std::string origin = "http://127.0.0.1:" + std::to_string(port);
        auto login = page.Post("/console/api/login", {{"Origin", origin}}, R"({"usuario":"asanchez","password":"supervisa1"})",
                               "application/json");
        ASSERT_TRUE(login && login->status == 200);
        // Keeps the part before the first semicolon, the name=value pair; the attributes after it
        // do not belong in a Cookie header.
        const std::string cookie = login->get_header_value("Set-Cookie").substr(0, login->get_header_value("Set-Cookie").find(';'));
        const httplib::Headers session = {{"Cookie", cookie}, {"Origin", origin},
                                          {"X-Consola-Token", json::parse(login->body)["csrf"].get<std::string>()}};
        // Shows that the session is good for /admin/, so the 403s that follow concern the clock
        // alone.
        EXPECT_EQ(page.Get("/admin/traslados", session)->status, 200);
        EXPECT_EQ(page.Get("/admin/reloj", session)->status, 403);
        // The time asked for is ahead of the clock, so the rule against going back cannot be what
        // refuses it.
        EXPECT_EQ(page.Put("/admin/reloj", session, R"({"ahora":"2031-03-05T00:00:00"})", "application/json")->status, 403);
        // With no credentials the answer is 401, not the 403 given to a known session that lacks
        // the right.
        EXPECT_EQ(httplib::Client("127.0.0.1", port).Get("/admin/reloj")->status, 401);
        server.stop();
    }
}

} // namespace
