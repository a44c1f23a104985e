// A device's state write cannot undo the console: a transfer that is closed, or held by another
// bearer than the one writing, keeps what it holds, and the device is answered 409 with the
// transfer as it stands. A repeat of what the transfer holds is a retry, and is taken; the
// bearer's observations and events are their record of what happened, and are taken too.

#include "ServiceTestSupport.h"

#include <functional>

using namespace servicetest;

namespace {

struct ConflictCase {
    std::string name;
    std::string console; // the console's change to transfer 1 (bearer 1, not started), as admin JSON
    const char *method;
    const char *path;
    std::string body;
    int status;
    int stateAfter; // the transfer's state the service then holds
};

std::string setState(int state)
{
    return R"({"idEstado":)" + std::to_string(state) + "}";
}

const std::string reassigned = R"({"idUsuarioCamillero":2})";
const std::string stateWrite = R"({"idTraslado":1,"idUsuarioCamillero":1,"idEstado":3})";
const std::string pause = R"({"id":0,"idTraslado":1,"idEstado":2})";

std::vector<ConflictCase> conflictCases()
{
    std::vector<ConflictCase> cases = {
        {"open and held by the writer", "", "PUT", "/Traslados/1", stateWrite, 200, 3},
        {"its site, open and held by the writer", "", "PUT", "/Traslados/UpdateDestino/1",
         R"({"idTraslado":1,"idUsuarioCamillero":1,"idSitioActual":6})", 200, 0},
        {"a pause, open and held by the writer", setState(2), "POST", "/TrasladosPausados", pause, 200, 2},
        {"reassigned", reassigned, "PUT", "/Traslados/1", stateWrite, 409, 0},
        {"reassigned, its site", reassigned, "PUT", "/Traslados/UpdateDestino/1",
         R"({"idTraslado":1,"idUsuarioCamillero":1,"idSitioActual":6})", 409, 0},
        {"reassigned, a pause", reassigned, "POST", "/TrasladosPausados", pause, 409, 0},
        {"reassigned, the state it holds", reassigned, "PUT", "/Traslados/1",
         R"({"idTraslado":1,"idUsuarioCamillero":1,"idEstado":0})", 200, 0},
        {"cancelled, an observation", setState(11), "POST", "/TrasladosObservaciones",
         R"({"idTrasladoObservacion":0,"idTraslado":1,"fechaHora":"2024-05-06T10:00:07","idUsuario":1,"idTipoObservacion":3,"observacion":"pulsera"})",
         200, 11},
        {"cancelled, an event", setState(11), "POST", "/UsuariosCamillerosObservaciones",
         R"({"id":0,"idUsuario":1,"fechaHora":"2024-05-06T10:00:08","evento":"FINALIZADO","observacion":""})", 200, 11},
    };
    for (int closed : {8, 9, 10, 11, 13}) {
        const std::string at = " at " + std::to_string(closed);
        cases.push_back({"closed" + at, setState(closed), "PUT", "/Traslados/1", stateWrite, 409, closed});
        cases.push_back({"closed" + at + ", its site", setState(closed), "PUT", "/Traslados/UpdateDestino/1",
                         R"({"idTraslado":1,"idUsuarioCamillero":1,"idSitioActual":6})", 409, closed});
        cases.push_back({"closed" + at + ", a pause", setState(closed), "POST", "/TrasladosPausados", pause, 409, closed});
        cases.push_back({"closed" + at + ", the state it holds", setState(closed), "PUT", "/Traslados/1",
                         R"({"idTraslado":1,"idUsuarioCamillero":1,"idEstado":)" + std::to_string(closed) + "}", 200, closed});
    }
    return cases;
}

void PrintTo(const ConflictCase &c, std::ostream *os)
{
    *os << c.name;
}

class StateWrites : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(StateWrites, NeverUndoTheConsole)
{
    const ConflictCase &c = GetParam();
    ServiceHarness h;
    if (!c.console.empty()) {
        ASSERT_EQ(h.send("PUT", "/admin/traslados/1", c.console), 200);
    }
    auto device = h.deviceClient("jperez", "camilla1");
    const std::string method = c.method;
    auto res = method == "PUT" ? device.Put(c.path, c.body, "application/json") : device.Post(c.path, c.body, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << res->body;
    const json stored = h.get("/admin/traslados/1")["traslado"];
    EXPECT_EQ(stored["idEstado"], c.stateAfter);
    if (c.status == 409) {
        // The answer is the transfer as the service holds it.
        const json answer = json::parse(res->body);
        EXPECT_EQ(answer["idTraslado"], 1);
        EXPECT_EQ(answer["idEstado"], stored["idEstado"]);
        EXPECT_EQ(answer["idUsuarioCamillero"], stored["idUsuarioCamillero"]);
    }
}

INSTANTIATE_TEST_SUITE_P(Device, StateWrites, ::testing::ValuesIn(conflictCases()), [](const auto &info) {
    std::string name;
    for (const char ch : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// Someone else's transfer tells a token that it moved on, not whose patient it carries.
TEST(StateWrites, AReassignedTransferIsAnsweredWithoutItsPatientToAnotherBearersToken)
{
    ServiceHarness h;
    ASSERT_EQ(h.send("PUT", "/admin/traslados/1", reassigned), 200);
    auto res = h.deviceClient("jperez", "camilla1").Put("/Traslados/1", stateWrite, "application/json");
    ASSERT_EQ(res->status, 409);
    const json answer = json::parse(res->body);
    EXPECT_EQ(answer["idUsuarioCamillero"], 2);
    EXPECT_TRUE(answer["numeroAdmision"].is_null());
    // A peer of the open contract, which may read any bearer's list anyway, gets it whole.
    ServiceHarness open(true);
    ASSERT_EQ(open.send("PUT", "/admin/traslados/1", reassigned), 200);
    auto peer = open.anonymousClient().Put("/Traslados/1", stateWrite, "application/json");
    ASSERT_EQ(peer->status, 409);
    EXPECT_EQ(json::parse(peer->body)["numeroAdmision"], "ADM-240101");
}

} // namespace
