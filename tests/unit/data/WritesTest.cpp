/*
 * Checks the changes a device sends to the service, and the pause reads that depend on them. A
 * write puts a path, a method and the record's JSON text in the pending queue; for transfers and
 * users it also copies a few fields to the held record with the same id. The tests therefore
 * compare three places: the record passed in, the held one and the queue. Pause reads go the other
 * way: the test answers the request by hand and looks at which call reaches the screen. Both meet
 * in the fallback, where a pause written earlier replaces a missing answer.
 */
#include "DataTestSupport.h"

#include "records/Json.h"

#include <gtest/gtest.h>

using namespace datatest;

namespace {

struct Writes : ::testing::Test {
    Writes()
    {
        held = std::make_shared<Traslado>();
        held->idTraslado = 7;
        held->idEstado = 3;
        held->observacion = QStringLiteral("CAMA 4");
        held->fechaModificacion = at(1, 8);
        // The buffer shares this object with the fixture, so what a write does to the list can be
        // read from held.
        root.buffer().Traslados.data = {held};
    }
    // The entry queued last. Something must have been queued before, as back() on an empty queue
    // is undefined.
    const server::UpdateComponent &last() { return *root.pending().back(); }
    DateTime nowLocal() const { return DateTime::fromQDateTime(root.clock.now(), DateTime::Kind::Local); }

    UnitRoot root;
    Ref<Traslado> held;
};

TEST_F(Writes, EachWriteQueuesItsPathMethodAndTheRecordAsJson)
{
    Traslado traslado = *held;
    UsuarioCamillero usuario;
    usuario.idUsuario = 3;
    TrasladoObservacion observacion;
    observacion.idTraslado = 7;
    TrasladoPausa pausa{0, 7, 5};
    UsuarioCamilleroObservacion evento;
    evento.evento = QStringLiteral("COMENZADO");
    auto &g = root.gdm;
    const struct {
        // The record is turned into JSON after the call because the call may change it:
        // updateTraslado() sets a new modification time, and text made beforehand would not match
        // the queued one.
        std::function<QByteArray()> write; // returns the JSON the record holds after the call
        const char *call, *method;
    } cases[] = {
        {[&] { g.updateTraslado(traslado); return json::write(traslado); }, "/Traslados/7", "PUT"},
        {[&] { g.updateTrasladoDestino(traslado); return json::write(traslado); }, "/Traslados/UpdateDestino/7", "PUT"},
        {[&] { g.updateUsuarioCamillero(usuario); return json::write(usuario); }, "/UsuariosCamilleros/3", "PUT"},
        {[&] { g.insertObservacion(observacion); return json::write(observacion); }, "/TrasladosObservaciones", "POST"},
        {[&] { g.insertTrasladoPausa(pausa); return json::write(pausa); }, "/TrasladosPausados", "POST"},
        {[&] { g.insertUsuarioObservacion(evento); return json::write(evento); }, "/UsuariosCamillerosObservaciones", "POST"},
    };
    for (const auto &c : cases) {
        // The write has to run before last() is asked, or the entry of the previous case would be
        // compared.
        const QByteArray payload = c.write();
        const auto &uc = last();
        EXPECT_EQ(uc.call, QLatin1String(c.call));
        EXPECT_EQ(uc.method, QLatin1String(c.method)) << c.call;
        EXPECT_EQ(uc.payload.toUtf8(), payload) << c.call;
        EXPECT_FALSE(uc.confirmed);
        EXPECT_FALSE(uc.onOk || uc.onError) << c.call;
    }
    // Six writes leave six entries: the two for transfer 7 are not folded into one.
    EXPECT_EQ(root.pending().size(), std::size(cases));
    EXPECT_TRUE(root.log.contains(QStringLiteral("EQ Add item to the queue: /Traslados/UpdateDestino/7")));
}

// The copy and the held record part ways here: the queue gets all of the copy, while the held
// record takes over the state 4 and keeps its own remark and modification time.
TEST_F(Writes, TransferStateOfACopyReachesTheHeldRecordOnlyThroughItsState)
{
    Traslado copy = *held;
    copy.idEstado = 4;
    copy.observacion = QStringLiteral("OTRA");
    root.gdm.updateTraslado(copy);
    EXPECT_EQ(copy.fechaModificacion, nowLocal());
    // A copy of the text, so that the last check can tell whether the queue entry follows later
    // changes to the record.
    const QString payload = last().payload;
    EXPECT_TRUE(payload.contains(QStringLiteral("\"observacion\":\"OTRA\""))) << payload.toStdString();
    EXPECT_TRUE(payload.contains(QStringLiteral("\"idEstado\":4")));
    EXPECT_EQ(held->idEstado, 4);
    EXPECT_EQ(held->observacion, QStringLiteral("CAMA 4"));
    EXPECT_EQ(held->fechaModificacion, at(1, 8));

    copy.idEstado = 5; // after the call: the queued text stays as it was
    EXPECT_EQ(last().payload, payload);
}

TEST_F(Writes, TransferStateOfTheHeldRecordBecomesTheNewestTransferStamp)
{
    // Here the record passed in is the held one itself, so the new modification time lands in the
    // list and becomes its newest. With a copy, as in the test above, the list keeps the old time.
    held->idEstado = 5;
    root.gdm.updateTraslado(*held);
    EXPECT_EQ(root.sm.lastUpdateTraslados(), QStringLiteral("2024-05-06T10:00:00.000"));
}

TEST_F(Writes, CurrentDestinationIsCopiedValueOrNone)
{
    // The second round starts with 12 in the held record, so it shows that a missing site clears
    // the old value instead of being skipped. The state 9 is set to prove that this write leaves
    // the held state at 3.
    for (const OptInt sitio : {OptInt(12), OptInt()}) {
        Traslado copy = *held;
        copy.idSitioActual = sitio;
        copy.idEstado = 9;
        root.gdm.updateTrasladoDestino(copy);
        EXPECT_EQ(held->idSitioActual, sitio);
        EXPECT_EQ(held->idEstado, 3);
    }
}

TEST_F(Writes, UserStatusCopiesItsThreeFieldsAndLogsBothFlags)
{
    auto user = std::make_shared<UsuarioCamillero>();
    user->idUsuario = 3;
    user->nombre = QStringLiteral("ANA");
    root.buffer().UsuariosCamilleros.data = {user};
    UsuarioCamillero copy = *user;
    copy.activo = true;
    copy.pushNotificationID = QStringLiteral("tok");
    // The name is changed in the copy to show that it stays out of the held user; the two flags
    // and the push id are the fields carried over.
    copy.nombre = QStringLiteral("OTRA");
    root.gdm.updateUsuarioCamillero(copy);
    EXPECT_TRUE(user->activo);
    EXPECT_FALSE(user->turnoActivo);
    EXPECT_EQ(user->pushNotificationID, QStringLiteral("tok"));
    EXPECT_EQ(user->nombre, QStringLiteral("ANA"));
    const QStringList &lines = root.log.lines();
    const auto first = lines.indexOf(QStringLiteral("MODIFICANDO USUARIO EN UPDATE True"));
    // indexOf() gives -1 when the line is missing, and first + 1 would then point at the start of
    // the log.
    ASSERT_GE(first, 0);
    EXPECT_EQ(lines.value(first + 1), QStringLiteral("MODIFICANDO USUARIO EN UPDATE TurnoActivo False"));
    EXPECT_LT(first, lines.indexOf(QStringLiteral("EQ Add item to the queue: /UsuariosCamilleros/3")));

    // No held user has id 99: the write is queued all the same, and the user who is held keeps his
    // flags.
    UsuarioCamillero stranger;
    stranger.idUsuario = 99;
    stranger.turnoActivo = true;
    root.gdm.updateUsuarioCamillero(stranger);
    EXPECT_EQ(last().call, QStringLiteral("/UsuariosCamilleros/99"));
    EXPECT_FALSE(user->turnoActivo);
}

TEST_F(Writes, ObservationTakesTheCreationTimeOfTheCallOnly)
{
    TrasladoObservacion o;
    o.fechaHora = at(2, 9);
    o.fechaCreacion = at(1, 1);
    root.gdm.insertObservacion(o);
    EXPECT_EQ(o.fechaCreacion, nowLocal());
    EXPECT_EQ(o.fechaHora, at(2, 9));
}

// Both reads use the same address and differ in the call that reaches the screen. A state is
// accepted just from a single object that names transfer 7 and has a state; key case does not
// matter. An array, a missing or null field or transfer 8 counts as no saved pause.
TEST_F(Writes, PauseReadsHandTheSavedStateToTheScreenThatAsked)
{
    const struct {
        QByteArray body;
        int status;
        const char *call; // "": no pause anywhere; nullptr: the same, after a failed read
    } answers[] = {
        {R"({"id":3,"idTraslado":7,"idEstado":5})", 200, "5"},
        {"", 200, ""},
        {"null", 200, ""},
        {"[]", 200, ""},
        {R"([{"id":3,"idTraslado":7,"idEstado":5}])", 200, ""},
        {R"({"id":3,"idTraslado":7,"idEstado":null})", 200, ""},
        // Missing keys would read as state 0, "not started": no decision rests on them.
        {"{}", 200, ""},
        {R"({"id":3,"idTraslado":7})", 200, ""},
        {R"({"id":3,"idEstado":5})", 200, ""},
        {R"({"id":3,"idTraslado":8,"idEstado":5})", 200, ""},
        {R"({"IDTRASLADO":7,"IdEstado":5})", 200, "5"},
        {"", 404, nullptr}, // a failed read: only the read routine's line
    };
    for (bool demora : {false, true}) {
        for (const auto &a : answers) {
            root.calls.clear();
            root.log.clear();
            demora ? root.gdm.getTrasladoDemora(7) : root.gdm.getTrasladoPausa(7);
            // Starting a read drops the pause of the one before, so an old state cannot be taken
            // for the new answer while the request is open.
            EXPECT_EQ(root.gdm.trasladoPausa(), nullptr);
            ASSERT_EQ(root.http.pendingCount(), 1);
            EXPECT_EQ(root.http.pending().url, QStringLiteral("http://hospital.test/api/TrasladosPausados/?idTraslado=7"));
            root.http.replyStatus(a.status, a.body);
            if (a.call && *a.call) {
                EXPECT_EQ(root.calls, QStringList{(demora ? QStringLiteral("onTerminarDemoraOk ") : QStringLiteral("onReanudarOk "))
                                                   + QLatin1String(a.call)});
                ASSERT_NE(root.gdm.trasladoPausa(), nullptr);
                EXPECT_EQ(root.gdm.trasladoPausa()->idEstado, 5);
            } else {
                // Nothing is invented: the screen hears that no saved state exists.
                EXPECT_EQ(root.calls, QStringList{demora ? QStringLiteral("onTerminarDemoraSinPausa")
                                                         : QStringLiteral("onReanudarSinPausa")})
                    << a.body.toStdString();
                EXPECT_EQ(root.gdm.trasladoPausa(), nullptr);
                // An answer that came but could not be used is logged as unreadable. After the 404
                // that line must be missing, which is why the table keeps nullptr apart from an
                // empty text.
                EXPECT_EQ(root.log.contains(QStringLiteral("unreadable answer from /TrasladosPausados/?idTraslado=7")),
                          a.call != nullptr)
                    << a.body.toStdString();
            }
        }
    }
}

// On a hospital's bad Wi-Fi the pause this device queued is the state to return to: while it
// waits in the queue the service cannot know it, and once sent it stands in when the read fails.
TEST_F(Writes, PauseReadsFallBackOnThePauseThisDeviceQueued)
{
    // Another transfer's pause is queued first, so a fallback that took any pause at hand would
    // give state 3 instead of 6.
    TrasladoPausa otro{0, 8, 3};
    TrasladoPausa propio{0, 7, 6};
    root.gdm.insertTrasladoPausa(otro);
    root.gdm.insertTrasladoPausa(propio);
    const QByteArray servicio = R"({"id":3,"idTraslado":7,"idEstado":5})";
    const struct {
        bool queued;
        int status;
        QByteArray body;
        const char *call;
    } cases[] = {
        {true, 200, servicio, "onTerminarDemoraOk 6"}, // the service's record is older than the queued one
        {true, 404, "", "onTerminarDemoraOk 6"},
        {true, 200, "", "onTerminarDemoraOk 6"},
        {false, 200, servicio, "onTerminarDemoraOk 5"}, // sent: the service knows best
        {false, 500, "", "onTerminarDemoraOk 6"},
        {false, 200, "null", "onTerminarDemoraOk 6"},
    };
    for (const auto &c : cases) {
        // Clearing the queue stands for the pause having been sent. It is not filled again, so the
        // rows with queued set must stay ahead of the others. The last two rows still expect 6, so
        // the device remembers its pause outside the queue, and the 5 read from the service in
        // between does not replace it.
        if (!c.queued)
            root.pending().clear();
        root.calls.clear();
        root.gdm.getTrasladoDemora(7);
        root.http.replyStatus(c.status, c.body);
        EXPECT_EQ(root.calls, QStringList{QLatin1String(c.call)}) << c.queued << ' ' << c.status << ' ' << c.body.toStdString();
        ASSERT_NE(root.gdm.trasladoPausa(), nullptr);
        EXPECT_EQ(root.gdm.trasladoPausa()->idTraslado, 7);
    }
    root.calls.clear();
    // Transfer 9 has no pause of its own on this device, so the failed read has nothing to fall
    // back on.
    root.gdm.getTrasladoPausa(9);
    root.http.fail();
    EXPECT_EQ(root.calls, QStringList{QStringLiteral("onReanudarSinPausa")});
}

TEST_F(Writes, APauseNeverSavesThePausedStateAsTheOneToComeBackTo)
{
    root.gdm.insertTrasladoPausa(TrasladoPausa{0, 7, 6});
    // State 17 is the paused state. If it were saved, a resume would bring the transfer back to
    // being paused; so the call queues nothing and the entry with 6 remains the last.
    root.gdm.insertTrasladoPausa(TrasladoPausa{0, 7, 17});
    ASSERT_EQ(root.pending().size(), 1u);
    EXPECT_TRUE(last().payload.contains(QStringLiteral("\"idEstado\":6")));
    EXPECT_TRUE(root.log.contains(QStringLiteral("A pause of transfer 7 saving the paused state itself; not written")));
    // The device's own pause, which a resume falls back on, is still the one with 6.
    root.calls.clear();
    root.gdm.getTrasladoDemora(7);
    root.http.fail();
    EXPECT_EQ(root.calls, QStringList{QStringLiteral("onTerminarDemoraOk 6")});
}

TEST_F(Writes, AWriteThePhoneCannotStoreIsReportedToTheBearerAtOnce)
{
    Traslado traslado = *held;
    root.gdm.updateTraslado(traslado);
    // While the storage works no dialog may appear; filter() matches part of a line and so covers
    // both forms of the call.
    EXPECT_TRUE(root.calls.filter("showDialogNoGuardado").isEmpty());
    root.storage.cutOff(); // from now on no save reaches the disk
    // The save fails but the change still joins the queue, which makes two entries, and the bearer
    // is told once.
    root.gdm.updateTraslado(traslado);
    EXPECT_EQ(root.calls.count("showDialogNoGuardado, sent from memory"), 1);
    EXPECT_EQ(root.pending().size(), 2u) << "still sent from memory";
    // The disk has room, but what is pending is not on it: the next change is refused.
    EXPECT_FALSE(data::GenericDataManagement::canStoreChange());
    EXPECT_EQ(root.calls.count("showDialogNoGuardado, refused"), 1);
}

} // namespace
