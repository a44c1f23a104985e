// Delay, cancel and finish; leaving the step screen; the board's rebuilds while it is open; a
// transfer the device cannot walk; and the time under way.
#include "StepsTestSupport.h"

#include "ui/steps/TransferClock.h"

#include <gtest/gtest.h>

using namespace stepstest;

namespace {

// The typed text goes in after the option, and a call without it sets the motive field to an empty
// string, so nothing from an earlier attempt stays there. Option 0 is "Lo escribiré debajo" and
// needs a typed text; with option 1 and no text the option's own words become the reason, and with
// both the typed text wins, as the cancel test shows.
void giveReason(kit::Panel *panel, int option, const QString &typed = {})
{
    panel->get<kit::Dropdown>(u"pnlElementos/Dropdown")->choose(option);
    panel->get<kit::InputField>(u"pnlElementos/txtMotivo")->edit(typed);
}

} // namespace

// A delay at code 6 saves the code, writes 17 with its observation and event, and its end puts
// the transfer back to 6 with the same step on screen.
TEST(Delay, ADelayAndItsEndReturnToTheSameStep)
{
    StepsRoot root;
    root.open({.medio = Silla, .estado = 6, .actual = RayosX});
    PasosManagement &p = root.pasos;
    ASSERT_EQ(root.step(), u"PacienteDestinoIn");
    // Drops whatever opening wrote, so that the summary below holds just the delay's own writes,
    // in order.
    root.clearWrites();
    p.ends().btnDemorarClick();
    EXPECT_EQ(root.menu.getMenuActual(), u"demorar");
    EXPECT_TRUE(p.panels().pnlDemorar()->shownInTree());
    EXPECT_EQ(p.panels().pnlDemorar()->get<kit::Dropdown>(u"pnlElementos/Dropdown")->options(),
              (QStringList{"Lo escribiré debajo", "ESPERA DE ASCENSOR"}));
    // The delayed panel already carries the patient's name while the bearer is still choosing a
    // reason, before btnDemorarOk shows it.
    EXPECT_EQ(p.panels().pnlDemorado()->get<kit::Label>(u"Traslado/lblPaciente")->text(), u"GARCÍA, MARÍA ELENA");

    // No reason has been given yet: the dialog must come up and nothing may reach the service.
    p.ends().btnDemorarOk();
    ASSERT_TRUE(root.dialogShown());
    EXPECT_EQ(root.dialogText(), u"Por favor ingrese un motivo para la demora");
    root.dialogs.onBtnOk();
    EXPECT_TRUE(root.writes().empty());

    giveReason(p.panels().pnlDemorar(), 1);
    p.ends().btnDemorarOk();
    EXPECT_FALSE(p.panels().pnlDemorar()->shown());
    EXPECT_TRUE(p.panels().pnlDemorado()->shownInTree());
    EXPECT_EQ(p.panels().pnlDemorado()->get<kit::Label>(u"txtDemora")->text(), u"ESPERA DE ASCENSOR");
    // The comparison is ordered: code 6 goes to /TrasladosPausados before 17 replaces it on the
    // transfer. That saved 6 is what the end of the delay reads back.
    EXPECT_EQ(root.summary(), (QStringList{
                                  "/TrasladosPausados idEstado=6",
                                  "/Traslados/41 idEstado=17",
                                  "/TrasladosObservaciones idTipoObservacion=17 observacion=ESPERA DE ASCENSOR",
                                  "/UsuariosCamillerosObservaciones evento=DEMORADO observacion=(ADM-1)- García : ESPERA DE ASCENSOR",
                              }));
    EXPECT_EQ(root.step(), u"PacienteDestinoIn") << "the flags do not change";

    root.clearWrites();
    // Ending the delay first asks the service which code was paused. The panel closes and the
    // writes go out once the reply below is in.
    p.ends().btnTerminarDemora();
    ASSERT_EQ(root.http.pendingCount(), 1);
    EXPECT_EQ(root.http.pending().url, u"http://hospital.test/api/TrasladosPausados/?idTraslado=41");
    // The idEstado of this reply is the code the transfer returns to, here 6.
    root.http.replyStatus(200, R"({"id":9,"idTraslado":41,"idEstado":6})");
    EXPECT_FALSE(p.panels().pnlDemorado()->shown());
    // The 16 here is an observation type; it is unrelated to state code 16, which the last
    // wristband writes at the end of a transfer.
    EXPECT_EQ(root.summary(), (QStringList{
                                  "/Traslados/41 idEstado=6",
                                  "/TrasladosObservaciones idTipoObservacion=16 observacion=TRASLADO REANUDADO",
                                  "/UsuariosCamillerosObservaciones evento=REANUDADO observacion=Traslado reanudado (ADM-1) -  García ",
                              }));
    EXPECT_EQ(root.step(), u"PacienteDestinoIn");
    EXPECT_EQ(root.menu.getMenuActual(), u"demorar");
    // A real reading proves that the step works again and is not merely displayed: the wristband
    // on entering a destination moves the transfer from 6 to 14.
    root.scanCode(QStringLiteral("ADM-1"));
    EXPECT_EQ(root.estados().last(), 14);
}

// On the hospital's bad Wi-Fi the end of a delay takes the state the device saved; with none
// anywhere the bearer is told, and the delay goes on.
TEST(Delay, TheEndOfADelayWorksWithoutTheServiceAndSaysWhenItCannot)
{
    StepsRoot root;
    root.open({.medio = Silla, .estado = 4});
    PasosManagement &p = root.pasos;
    p.ends().btnDemorarClick();
    // Option 0 leaves the reason to the typed text, so this delay is accepted on "ascensor" alone.
    giveReason(p.panels().pnlDemorar(), 0, QStringLiteral("ascensor"));
    p.ends().btnDemorarOk();
    p.ends().btnTerminarDemora();
    // With the request failed, the code comes from what this device kept when the delay began: 4,
    // the state the transfer was opened in.
    root.http.fail();
    EXPECT_FALSE(p.panels().pnlDemorado()->shown());
    EXPECT_EQ(root.estados().last(), 4);

    // Another transfer, delayed by someone else: nothing to return to.
    StepsRoot other;
    // Opened already at 17, so no delay was started on this device and it holds no earlier code to
    // fall back on.
    other.open({.medio = Silla, .estado = 17});
    // Shown by hand because this transfer never went through btnDemorarOk, which otherwise brings
    // the panel up.
    other.pasos.panels().pnlDemorado()->show();
    other.pasos.ends().btnTerminarDemora();
    // With neither a pause at the service nor a code on the device, no state may be written: the
    // dialog explains and the delayed panel stays.
    other.http.replyStatus(404, "no pause for this transfer");
    ASSERT_TRUE(other.dialogShown());
    EXPECT_EQ(other.dialogTitle(), u"Demora");
    EXPECT_TRUE(other.pasos.panels().pnlDemorado()->shownInTree());
    EXPECT_TRUE(other.estados().isEmpty());
}

TEST(Cancel, ACancelEndsOnTheEndPanelWithTheBoardBehind)
{
    StepsRoot root;
    root.open({.medio = Silla, .estado = 5});
    PasosManagement &p = root.pasos;
    root.clearWrites();
    p.ends().btnCancelarClick();
    EXPECT_EQ(root.menu.getMenuActual(), u"cancelar");
    EXPECT_TRUE(p.panels().txtMotivo()->focused());
    EXPECT_EQ(p.panels().pnlCancelar()->get<kit::Dropdown>(u"pnlElementos/Dropdown")->options(),
              (QStringList{"Lo escribiré debajo", "PACIENTE NO DISPONIBLE"}));
    p.ends().btnConfirmarCancelar();
    EXPECT_EQ(root.dialogText(), u"Por favor ingrese un motivo para la cancelación");
    root.dialogs.onBtnOk();
    // Going back abandons the cancel: the panel closes and the menu returns to "paso", so the
    // title button acts on the step again.
    p.ends().btnVolverCancelarClick();
    EXPECT_EQ(root.menu.getMenuActual(), u"paso");
    EXPECT_FALSE(p.panels().pnlCancelar()->shown());

    p.ends().btnCancelarClick();
    // Both a listed option and a typed text are given. The observation below holds the typed
    // words, not "PACIENTE NO DISPONIBLE".
    giveReason(p.panels().pnlCancelar(), 1, QStringLiteral("familia lo retiró"));
    p.ends().btnConfirmarCancelar();
    EXPECT_EQ(root.summary(), (QStringList{
                                  "/Traslados/41 idEstado=10",
                                  "/TrasladosObservaciones idTipoObservacion=13 observacion=familia lo retiró",
                                  "/UsuariosCamillerosObservaciones evento=CANCELADO observacion=Traslado cancelado (ADM-1) -  García ",
                              }));
    EXPECT_TRUE(p.panels().pnlFinalizadoCancelado()->shownInTree());
    EXPECT_FALSE(p.panels().pnlPaso()->shown());
    // One panel serves both endings, so each has to show its own label and hide the other's.
    EXPECT_FALSE(p.panels().pnlFinalizadoCancelado()->find(u"lblFinalizado")->shown());
    EXPECT_TRUE(p.panels().pnlFinalizadoCancelado()->find(u"lblCancelado")->shown());
    // A cancel lets go of the transfer at once, while the end panel is still up; a finished one is
    // held until the bearer leaves, as the next test checks.
    EXPECT_EQ(p.getTrasladoActual(), nullptr);
    EXPECT_EQ(root.menu.getMenuActual(), u"terminar");
    EXPECT_EQ(root.registry.get<kit::Label>(u"MenuManagement/lblEstadoCamillero")->text(), u"DISPONIBLE");

    p.ends().btnTerminar();
    EXPECT_FALSE(p.panels().pnlFinalizadoCancelado()->shown());
    EXPECT_EQ(root.registry.get<kit::Label>(u"MenuManagement/lblEstadoTraslado")->text(), u"SIN TRASLADO ACTIVO");
    EXPECT_TRUE(root.menu.refresh().running());
}

TEST(Finish, TheEndPanelKeepsTheTransferUntilTheBearerLeavesIt)
{
    StepsRoot root;
    // At code 7 the walk is back at the origin and just the closing wristband is left to read.
    root.open({.medio = Silla, .estado = 7, .actual = RayosX});
    PasosManagement &p = root.pasos;
    root.clearWrites();
    root.scanCode(QStringLiteral("ADM-1"));
    // The reading has written 16; "next" then finds no step left, so it writes 8 and the
    // FINALIZADO event. Unlike a cancel, a finish adds no entry to /TrasladosObservaciones.
    root.next();
    EXPECT_EQ(root.summary(), (QStringList{
                                  "/Traslados/41 idEstado=16",
                                  "/Traslados/41 idEstado=8",
                                  "/UsuariosCamillerosObservaciones evento=FINALIZADO observacion=Traslado finalizado (ADM-1) -  García ",
                              }));
    EXPECT_EQ(root.menu.getMenuActual(), u"terminar");
    EXPECT_TRUE(p.panels().pnlFinalizadoCancelado()->find(u"imgFinalizado")->shownInTree());
    EXPECT_FALSE(p.panels().pnlFinalizadoCancelado()->find(u"imgCancelado")->shown());
    // An assertion rather than an expectation, since the next line dereferences the pointer.
    ASSERT_NE(p.getTrasladoActual(), nullptr);
    EXPECT_EQ(p.getTrasladoActual()->idEstado, 8);

    root.menu.onBtnTitle(); // "terminar": back to the board
    EXPECT_EQ(p.getTrasladoActual(), nullptr);
    EXPECT_FALSE(p.isShown());
    EXPECT_EQ(root.menu.getMenuActual(), u"menu");
    EXPECT_EQ(root.menu.trasladoEnCurso(), nullptr);
}

TEST(Ends, TheEndPanelsTitleButtonLeadsToTheBoardAsItsOwnButtonDoes)
{
    // Both endings share one panel and the menu name "terminar", yet one has already dropped its
    // transfer and the other still holds it. The title button must cope with either.
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "finished");
        StepsRoot root;
        root.open({.medio = Silla, .estado = 7, .actual = RayosX});
        PasosManagement &p = root.pasos;
        if (cancelled) {
            p.ends().btnCancelarClick();
            giveReason(p.panels().pnlCancelar(), 1, QString());
            p.ends().btnConfirmarCancelar();
        } else {
            root.scanCode(QStringLiteral("ADM-1"));
            root.next();
        }
        ASSERT_TRUE(p.panels().pnlFinalizadoCancelado()->shownInTree());
        root.menu.onBtnTitle();
        EXPECT_FALSE(p.isShown());
        // Neither a message nor the logout question may appear on the way to the board.
        EXPECT_FALSE(root.dialogs.pnlDialogSimple->shown()) << root.dialogTitle().toStdString();
        EXPECT_FALSE(root.dialogs.pnlDialogLogout->shown());
        EXPECT_EQ(root.menu.getMenuActual(), u"menu");
        EXPECT_EQ(root.menu.trasladoEnCurso(), nullptr);
    }
}

// Leaving writes nothing; the transfer stays in progress.
TEST(Leave, TheTitleButtonLeavesTheTransferInProgress)
{
    StepsRoot root;
    root.open({.medio = Silla, .estado = 3});
    root.clearWrites();
    root.menu.onBtnTitle();
    EXPECT_FALSE(root.pasos.isShown());
    EXPECT_EQ(root.menu.getMenuActual(), u"menu");
    EXPECT_TRUE(root.menu.refresh().running());
    EXPECT_TRUE(root.estados().isEmpty());
    EXPECT_EQ(root.gdm.getTrasladoById(41)->idEstado, 3);
}

// A board rebuild while the screen is open must not drop what waits for "next": code 5 after the
// wristband at the origin, a site without a code.
TEST(QuietStart, ARebuildWhileTheScreenIsOpenKeepsWhatWaitsForNext)
{
    StepsRoot root;
    root.open({.medio = Silla, .estado = 3});
    root.scanCode(QStringLiteral("ADM-1")); // 4; "next" will write 5
    // A start from code 4 alone lands on the destination step, as the resume table in
    // SequencerTest.cpp shows, and the pending 5 would never be written. With the screen open, the
    // walk in memory has to survive.
    root.pasos.init(true);
    EXPECT_TRUE(root.walk()._isInPaciente);
    root.next();
    EXPECT_EQ(root.estados(), (QList<int>{4, 5}));

    // Unseen, the quiet start of the board's next rebuild prepares the screen where the walk
    // stood: after the last destination of a one-way transfer, the wristband at the end.
    root.scanCode(QStringLiteral("RX-01")); // 6, waiting for "next"
    root.pasos.sequencer().btnVolverClick();
    // Puts the transfer back in progress by hand, as the board does before its quiet start.
    root.menu.setTrasladoEnCurso(root.gdm.getTrasladoById(41));
    root.pasos.init(true);
    // A fresh start at code 6 lands on PacienteDestinoIn; PacienteEnd shows that the walk
    // continued from where it stood.
    EXPECT_EQ(root.step(), u"PacienteEnd");
    EXPECT_FALSE(root.pasos.panels().pnlPaso()->shown());
    EXPECT_EQ(root.menu.getMenuActual(), u"menu");
}

// A transfer whose data the device lacks: no step with empty texts, a dialog naming what is
// missing, and the board again with the transfer still in progress.
TEST(MissingData, ADialogSaysWhatIsMissingAndTheBoardComesBack)
{
    // Each transfer departs from the defaults in what its message names; the message is the part
    // that fills %1 in the dialog's sentence.
    struct Case {
        Transfer transfer;
        const char *message;
    };
    // Two lists begin with a known entry and end with an unknown one (66, 55), so the whole list
    // must be checked before the first step is shown. In the last case the site exists but is not
    // among the destinations.
    const Case cases[] = {
        {{.admision = "ADM-99"}, "no se encontró el paciente ADM-99."},
        {{.medio = 77}, "no se encontró el medio de transporte 77."},
        {{.origen = 88}, "no se encontró el lugar de origen (sitio 88)."},
        {{.destinos = {}}, "el traslado no tiene destinos."},
        {{.destinos = {RayosX, 66}}, "no se encontró el destino (sitio 66)."},
        {{.accesorios = {Oxigeno, 55}}, "no se encontró el accesorio 55."},
        {{.estado = 6, .actual = Guardia}, "el lugar actual del traslado (sitio 5) no es ninguno de sus destinos."},
    };
    for (const Case &c : cases) {
        StepsRoot root;
        // Sets the board's menu name before opening, so that finding "menu" afterwards means the
        // failed start left it in place or restored it.
        root.menu.setMenuActual(QStringLiteral("menu"));
        root.open(c.transfer);
        SCOPED_TRACE(c.message);
        ASSERT_TRUE(root.dialogShown());
        EXPECT_EQ(root.dialogTitle(), u"Faltan datos");
        EXPECT_EQ(root.dialogText(), QStringLiteral("No se puede continuar el traslado: %1 Vuelva a intentarlo en unos minutos.")
                                         .arg(QString::fromUtf8(c.message)));
        EXPECT_FALSE(root.pasos.isShown());
        EXPECT_EQ(root.menu.getMenuActual(), u"menu");
        EXPECT_TRUE(root.menu.refresh().running()) << "a refresh may bring what is missing";
        EXPECT_TRUE(root.estados().isEmpty());
    }
    // Quiet starts log it once and show nothing.
    StepsRoot root;
    // This open is the first quiet start and the init below the second; the log must still hold a
    // single line.
    root.open({.admision = "ADM-99"}, true);
    root.pasos.init(true);
    EXPECT_FALSE(root.dialogShown());
    EXPECT_EQ(root.log.lines().filter(QStringLiteral("cannot be walked")).size(), 1);
}

TEST(TransferClock, CountsFromTheFirstWalkAcrossARestart)
{
    // Below an hour the text is minutes and seconds, both padded: 754 s is 12 × 60 + 34. From an
    // hour on, an unpadded hour comes first: 10861 s gives 3:01:01.
    EXPECT_EQ(TransferClock::text(0), u"EN CURSO 00:00");
    EXPECT_EQ(TransferClock::text(754), u"EN CURSO 12:34");
    EXPECT_EQ(TransferClock::text(3 * 3600 + 61), u"EN CURSO 3:01:01");

    // Declared outside the block so that its storage and time outlive the first clock; the second
    // one finds the start time there.
    datatest::UnitPlatform platform;
    kit::Label label(QStringLiteral("lblTiempo"));
    {
        TransferClock clock(platform.services, &platform.storage, label);
        clock.start(41);
        // Advancing the scheduler runs the clock's ticks, so the label moves on without another
        // call to start.
        platform.scheduler.advance(std::chrono::seconds(65));
        EXPECT_EQ(label.text(), u"EN CURSO 01:05");
    }
    platform.clock.advanceMs(10 * 60 * 1000); // the application was closed for ten minutes
    TransferClock clock(platform.services, &platform.storage, label);
    clock.start(41);
    // 65 s before closing plus 600 s closed make 665 s, or 11:05: the time away counts, because
    // the first start is kept rather than the elapsed time.
    EXPECT_EQ(label.text(), u"EN CURSO 11:05");
    // Start times belong to a transfer id, so 42 begins at zero whatever 41 has reached.
    clock.start(42);
    EXPECT_EQ(label.text(), u"EN CURSO 00:00");
    // Forgetting removes the stored start, so the same id counts from zero again instead of
    // resuming at 11:05.
    clock.forget(41);
    clock.start(41);
    EXPECT_EQ(label.text(), u"EN CURSO 00:00") << "a finished transfer is not kept";
}
