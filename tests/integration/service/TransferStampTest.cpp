// The bearer's transfer list answers everything current as soon as anything of it changed, and
// the other lists bring the rows of changed transfers and rows changed on their own.

#include "ServiceTestSupport.h"

using namespace servicetest;

namespace {

// Demo transfers of bearer 1: 1..8 and the board's 101 and 102 are current, 9 finished three days ago.
const std::set<int> CurrentOfFirst = {1, 2, 3, 4, 5, 6, 7, 8, 101, 102};

TEST(TransferStamps, AllCurrentTransfersOnFirstReadAndNothingWhenNoneChanged)
{
    ServiceHarness h;
    const json all = h.get(traslados(1, Epoch));
    EXPECT_EQ(keys(all, "idTraslado"), CurrentOfFirst);
    EXPECT_EQ(h.get(traslados(1, newest(all))), json::array());
}

struct Change {
    const char *name;
    const char *method;
    const char *path;
    const char *body;
    std::optional<int> more; // bearer 1's next read: the current transfers and this many more; none: empty
};

const Change changes[] = {
    {"device state write", "PUT", "/Traslados/1", R"({"idTraslado":1,"idEstado":2})", 0},
    {"device current site", "PUT", "/Traslados/UpdateDestino/4", R"({"idTraslado":4,"idSitioActual":10})", 0},
    {"console new destinations", "PUT", "/admin/traslados/4", R"({"destinos":[10,8]})", 0},
    {"console assigns a new one", "POST", "/admin/traslados",
     R"({"idUsuarioCamillero":1,"numeroAdmision":"ADM-240109","idSitioOrigen":2,"destinos":[6]})", 1},
    {"console takes one away", "PUT", "/admin/traslados/3", R"({"idUsuarioCamillero":2})", 0},
    {"finished three days ago", "PUT", "/admin/traslados/9", R"({"observacion":"archivado"})", std::nullopt},
    {"another bearer's transfer", "PUT", "/Traslados/10", R"({"idTraslado":10,"idEstado":2})", std::nullopt},
};

TEST(TransferStamps, NextReadAnswersAllCurrentOnlyAfterAChangeOfTheBearer)
{
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        ServiceHarness h;
        const std::string stamp = newest(h.get(traslados(1, Epoch)));
        h.advanceSeconds(1);
        ASSERT_LT(h.send(c.method, c.path, c.body), 300);
        const json next = h.get(traslados(1, stamp));
        EXPECT_EQ(next.size(), c.more ? CurrentOfFirst.size() + *c.more : 0u);
        if (c.more) {
            EXPECT_GT(newest(next), stamp); // the device's stamp moves on
        }
    }
}

// A transfer given to another bearer comes once more to the one who held it, with its new holder,
// so that device learns it has left them (even when it held no other transfer), and not again.
TEST(TransferStamps, ATransferTakenAwayComesOnceToTheBearerWhoHeldIt)
{
    ServiceHarness h;
    ASSERT_LT(h.send("POST", "/admin/usuarios",
                     R"({"usuario":"mrios","password":"camilla4","nombre":"Marta","apellido":"Ríos","idTipoUsuario":2,"activo":true})"),
              300);
    const int bearer = h.get("/admin/usuarios").back()["idUsuario"];
    ASSERT_LT(h.send("POST", "/admin/traslados",
                     (R"({"idUsuarioCamillero":)" + std::to_string(bearer)
                      + R"(,"numeroAdmision":"ADM-240109","idSitioOrigen":2,"destinos":[6]})")),
              300);
    const json own = h.get(traslados(bearer, Epoch));
    ASSERT_EQ(own.size(), 1u);
    const int id = own[0]["idTraslado"];
    const std::string stamp = newest(own);
    h.advanceSeconds(1);
    ASSERT_EQ(h.send("PUT", "/console/api/traslados/" + std::to_string(id) + "/camillero", R"({"idUsuarioCamillero":1})"), 200);

    const json next = h.get(traslados(bearer, stamp));
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]["idTraslado"], id);
    EXPECT_EQ(next[0]["idUsuarioCamillero"], 1);
    EXPECT_EQ(h.get(traslados(bearer, newest(next))), json::array()) << "said once";
    EXPECT_EQ(keys(h.get(traslados(1, Epoch)), "idTraslado").count(id), 1u) << "the new holder's now";
    for (const auto &t : h.get(traslados(bearer, Epoch)))
        EXPECT_EQ(t["idUsuarioCamillero"], 1) << "never again the old holder's";
}

TEST(TransferStamps, StateWriteStampMovesPastTheDevicesOwnStamp)
{
    ServiceHarness h;
    // The device stamps its write with its own clock, here a minute ahead of the service.
    ASSERT_EQ(h.send("PUT", "/Traslados/1", R"({"idTraslado":1,"idEstado":3,"fechaModificacion":"2024-05-06T10:01:00"})"), 200);
    const json next = h.get(traslados(1, "2024-05-06T10:01:00.000"));
    ASSERT_EQ(next.size(), CurrentOfFirst.size());
    // A console change made after it is still seen by a device holding that stamp.
    const std::string held = newest(next);
    ASSERT_EQ(h.send("PUT", "/admin/traslados/2", R"({"observacion":"llevar guantes"})"), 200);
    EXPECT_EQ(h.get(traslados(1, held)).size(), CurrentOfFirst.size());
}

TEST(TransferStamps, OtherListsBringRowsOfChangedTransfersAndRowsChangedThemselves)
{
    ServiceHarness h;
    const auto q = [](const char *path, const std::string &t, const std::string &own) {
        return std::string(path) + "?idUsuario=1&fechaModificacionTraslado=" + t + "&fechaModificacion=" + own;
    };
    const std::string t = newest(h.get(traslados(1, Epoch)));
    const std::string accesorios = newest(h.get(q("/TrasladosAccesoriosCuidados", Epoch, Epoch)));
    const std::string observaciones = newest(h.get(q("/TrasladosObservaciones", Epoch, Epoch)));
    const std::string pacientes = newest(h.get(q("/Pacientes", Epoch, Epoch)), "modificado");
    EXPECT_EQ(h.get("/TrasladosDestinos?idUsuario=1&fechaModificacion=" + t), json::array());

    h.advanceSeconds(1);
    ASSERT_EQ(h.send("PUT", "/admin/traslados/4", R"({"accesorios":[3,5]})"), 200);
    EXPECT_EQ(keys(h.get("/TrasladosDestinos?idUsuario=1&fechaModificacion=" + t), "idTraslado"), std::set<int>{4});
    EXPECT_EQ(keys(h.get(q("/TrasladosAccesoriosCuidados", t, accesorios)), "idTraslado"), std::set<int>{4});
    EXPECT_EQ(keys<std::string>(h.get(q("/Pacientes", t, pacientes)), "numeroAdmision"),
              std::set<std::string>{"ADM-240106"});

    // An observation moves no transfer: it comes by its own stamp.
    const std::string t2 = newest(h.get(traslados(1, Epoch)));
    ASSERT_EQ(h.send("POST", "/TrasladosObservaciones",
                     R"({"idTraslado":1,"idUsuario":1,"idTipoObservacion":18,"observacion":"SE LEYO EL ORIGEN SIT-0101 MANUALMENTE","fechaHora":"2024-05-06T10:00:05"})"),
              200);
    const json notes = h.get(q("/TrasladosObservaciones", t2, observaciones));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]["idTraslado"], 1);
}

} // namespace
