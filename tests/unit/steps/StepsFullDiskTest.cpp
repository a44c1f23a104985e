// A phone whose disk is full, the queue's reserve spent: a step confirmed, skipped or typed, a
// delay, its end, a cancel or the finish is refused whole, the bearer is told at once, and the
// step screen stays where it was.
#include "StepsTestSupport.h"

#include <gtest/gtest.h>

using namespace stepstest;

namespace {

// Sets the dropdown alone and leaves the free text as it is; the skip, delay and cancel panels can
// share this because each holds its dropdown at the same path.
void giveReason(kit::Panel *panel)
{
    panel->get<kit::Dropdown>(u"pnlElementos/Dropdown")->choose(1);
}

} // namespace

TEST(StepsFullDisk, EveryChangeIsRefusedWholeAndTheStepStays)
{
    struct Case {
        const char *change;
        Transfer transfer;
        // Left empty when the opened transfer already stands where the change can be made; calling
        // an empty std::function throws, so the loop tests it first.
        std::function<void(StepsRoot &)> before; // on a disk with room
        std::function<void(StepsRoot &)> act;
        // A member pointer, since the table is built before any root exists. Null stands for the
        // typed code, whose panel belongs to the scanner and not to StepPanels.
        kit::Panel *(StepPanels::*stays)() const; // the panel still on screen
    };
    const Case cases[] = {
        {"reading", {.medio = Silla, .destinos = {RayosX, Laboratorio}, .estado = 5}, {},
         [](StepsRoot &r) { r.scanCode(QStringLiteral("RX-01")); }, &StepPanels::pnlPaso},
        {"skip", {.admision = "ADM-3", .medio = Silla},
         [](StepsRoot &r) { r.pasos.skips().btnNoLecturaClick(); giveReason(r.pasos.panels().pnlNoLectura()); },
         [](StepsRoot &r) { r.pasos.skips().btnContinuarNoLectura(); }, &StepPanels::pnlNoLectura},
        {"typed code", {},
         [](StepsRoot &r) {
             r.pasos.checks().btnLeerClick();
             r.scan.btnManual();
             r.scan.txtCodigo->edit(QStringLiteral("MT-C01"));
         },
         [](StepsRoot &r) { r.scan.seleccionarManual(); }, nullptr},
        {"next at a site without a code", {.medio = Silla, .origen = Tomografia}, {}, [](StepsRoot &r) { r.next(); },
         &StepPanels::pnlPaso},
        {"delay", {.medio = Silla, .estado = 6, .actual = RayosX},
         [](StepsRoot &r) { r.pasos.ends().btnDemorarClick(); giveReason(r.pasos.panels().pnlDemorar()); },
         [](StepsRoot &r) { r.pasos.ends().btnDemorarOk(); }, &StepPanels::pnlDemorar},
        {"end of a delay", {.medio = Silla, .estado = 6, .actual = RayosX},
         [](StepsRoot &r) {
             // The delay has to be begun while there is room, so that only its end meets the full
             // disk.
             r.pasos.ends().btnDemorarClick();
             giveReason(r.pasos.panels().pnlDemorar());
             r.pasos.ends().btnDemorarOk();
         },
         [](StepsRoot &r) {
             r.pasos.ends().btnTerminarDemora();
             // The end of the delay is answered by hand here, with the disk already full. The
             // reply carries state 6, the one the case opened with, so the state check below also
             // holds once it is taken in.
             r.http.replyStatus(200, R"({"id":9,"idTraslado":41,"idEstado":6})");
         },
         &StepPanels::pnlDemorado},
        {"cancel", {.medio = Silla, .estado = 5},
         [](StepsRoot &r) { r.pasos.ends().btnCancelarClick(); giveReason(r.pasos.panels().pnlCancelar()); },
         [](StepsRoot &r) { r.pasos.ends().btnConfirmarCancelar(); }, &StepPanels::pnlCancelar},
        {"finish", {.medio = Silla, .estado = 7, .actual = RayosX},
         [](StepsRoot &r) { r.scanCode(QStringLiteral("ADM-1")); }, [](StepsRoot &r) { r.next(); },
         &StepPanels::pnlPaso},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        // A new root for each case, so neither the full disk nor an open dialog carries over to
        // the next.
        StepsRoot root;
        const auto traslado = root.open(c.transfer);
        if (c.before)
            c.before(root);
        // Drops what opening and the preparation wrote, so that any write found later comes from
        // the change under test.
        root.clearWrites();
        // Copied as values, because the transfer is a live object that a wrongly accepted change
        // would alter.
        const qint32 estado = traslado->idEstado;
        const QString step = root.step();
        // Only after the preparation, which would otherwise be refused too.
        root.storage.simulateFullDisk(true);
        c.act(root);
        // Runs work the change left queued, so a late write or step change is caught as well.
        root.scheduler.runPending();

        EXPECT_TRUE(root.writes().empty());
        EXPECT_EQ(traslado->idEstado, estado);
        EXPECT_EQ(root.step(), step);
        EXPECT_FALSE(root.pasos.panels().pnlFinalizadoCancelado()->shown());
        if (c.stays)
            EXPECT_TRUE((root.pasos.panels().*c.stays)()->shown());
        else
            EXPECT_TRUE(root.scan.pnlManual->shown()) << "the typed code stays in its panel";
        // Fatal, unlike the checks above: without a dialog there is no title or text to compare,
        // and the remaining cases do not run.
        ASSERT_TRUE(root.dialogShown()) << "told at once";
        EXPECT_EQ(root.dialogTitle(), u"No se pudo guardar");
        EXPECT_EQ(root.dialogText(),
                  u"El teléfono no tiene espacio libre: el cambio no se hizo. Libere espacio en el teléfono y vuelva a "
                  u"intentarlo.");
    }
}
