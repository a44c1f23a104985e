// Starting, postponing, resuming and cancelling from the board: the questions, the refusals and
// the writes in their order.
#include "BoardTestSupport.h"

#include "ui/kit/Dropdown.h"
#include "ui/kit/Image.h"

#include <gtest/gtest.h>

using namespace boardtest;

namespace {

// A board for a seeded hospital after login. Writes and calls left by the setup are cleared, so a
// test can compare the full lists with what its own presses caused.
struct BoardActions : ::testing::Test {
    BoardActions()
    {
        root.seedHospital();
        root.menu.init();
        root.clearWrites();
        root.calls.clear();
    }
    // Finds the button by the handler and argument it is bound to, not by its place on the screen,
    // so a true result also shows that the binding exists. The argument is a position in the list
    // for onBtnComenzar and a transfer's id for the postpone, resume and cancel buttons.
    bool press(const char *handler, const QString &argument = {})
    {
        auto *button = root.registry.buttonBoundTo(QString::fromLatin1(handler), argument);
        return button && button->click();
    }
    // Reads a text of a dialog panel, its title unless another part is named. It says nothing of
    // whether the panel is open, which `root.shown` tells.
    QString dialog(const char *panel, const char *part = "Titulo") const
    {
        return root.text(QStringLiteral("DialogManagement/%1/%2").arg(QLatin1String(panel), QLatin1String(part)));
    }
    // "METHOD call" of each queued write, in order.
    QStringList calls()
    {
        QStringList out;
        for (const Write &w : root.writes())
            out << w.method + u' ' + w.call;
        return out;
    }
    kit::Dropdown *dropdown(const char *panel)
    {
        return root.registry.get<kit::Dropdown>(QStringLiteral("MenuManagement/%1/pnlElementos/Dropdown").arg(QLatin1String(panel)));
    }
    kit::InputField *motivo(const char *panel)
    {
        return root.registry.get<kit::InputField>(QStringLiteral("MenuManagement/%1/pnlElementos/txtMotivo").arg(QLatin1String(panel)));
    }
    BoardRoot root; // now: 6 May 2024 10:00
};

} // namespace

// The start is asked for twice: the first question is answered no and must leave no write, the
// second yes. The writes then follow in order: the transfer's state, the event, the bearer's
// availability.
TEST_F(BoardActions, ConfirmedStartWritesThenOpensTheStepScreen)
{
    root.addTraslado(1, 0, 5);
    root.addTraslado(2, 0, 10);
    root.menu.populateGrid();
    // "0" is the position of transfer 1 in the list, not its id.
    ASSERT_TRUE(press("MenuManagement.onBtnComenzar", "0"));
    EXPECT_TRUE(root.shown("DialogManagement/pnlDialogYesNo"));
    EXPECT_EQ(dialog("pnlDialogYesNo"), u"¿Comienza?");
    EXPECT_EQ(dialog("pnlDialogYesNo", "Text"), u"Por favor, confirme que desea comenzar el traslado.");
    EXPECT_EQ(dialog("pnlDialogYesNo", "btnYes/Text"), u"SI, COMENZAR");
    EXPECT_EQ(dialog("pnlDialogYesNo", "btnNo/Text"), u"NO");
    root.dialogs.onBtnNo();
    EXPECT_TRUE(root.writes().empty()) << "no: nothing";

    ASSERT_TRUE(press("MenuManagement.onBtnComenzar", "0"));
    root.dialogs.onBtnYes();
    EXPECT_EQ(calls(), (QStringList{"PUT /Traslados/1", "POST /UsuariosCamillerosObservaciones", "PUT /UsuariosCamilleros/7"}));
    const auto writes = root.writes();
    EXPECT_EQ(writes[0].payload[u"idEstado"].toInt(), 2);
    EXPECT_EQ(writes[1].payload[u"evento"].toString(), u"COMENZADO");
    EXPECT_EQ(writes[1].payload[u"observacion"].toString(), u"Traslado comenzado (ADM-P) - García");
    // `activo` false is how a busy bearer is saved; the 7 in the path is the same user id that the
    // postponement sends as idUsuario.
    EXPECT_FALSE(writes[2].payload[u"activo"].toBool());
    EXPECT_EQ(root.menu.trasladoEnCurso()->idTraslado, 1);
    // The 0 marks a step screen that is opened. A rebuild that merely meets a transfer in progress
    // records `init 1` instead.
    EXPECT_EQ(root.calls, QStringList{"PasosManagement.init 0"});
    EXPECT_TRUE(root.menu.refresh().running()) << "the refresh goes on over the step screen";

    // The board is still behind the step screen: a second start is refused.
    root.clearWrites();
    // The cards have not been rebuilt, so the button is still bound and takes the press. The
    // refusal has to come from the handler, which shows the simple dialog in place of the
    // question.
    ASSERT_TRUE(press("MenuManagement.onBtnComenzar", "0"));
    EXPECT_EQ(dialog("pnlDialogSimple"), u"En curso");
    EXPECT_EQ(dialog("pnlDialogSimple", "Text"), u"No puede comenzar un nuevo traslado sin finalizar el anterior");
    EXPECT_TRUE(root.writes().empty());
}

// Runs one transfer through a table of reasons, refused and accepted. An accepted postponement
// rebuilds the list at once, while the bearer becomes available only when the closing dialog is
// dismissed.
TEST_F(BoardActions, PostponeNeedsAReasonThenSavesTheStateAndRebuildsBehindTheDialog)
{
    root.addTraslado(1, 0, 5);
    root.addTraslado(2, 0, 30, {2}, QStringLiteral("ADM-A"));
    root.menu.populateGrid();
    ASSERT_TRUE(press("MenuManagement.btnPausarTraslado", "1"));
    EXPECT_TRUE(root.shown("MenuManagement/pnlPausar"));
    // The first entry is no reason in itself: with it chosen, the text typed below has to supply
    // one.
    EXPECT_EQ(dropdown("pnlPausar")->options(),
              (QStringList{"Lo escribiré debajo", "PACIENTE EN ESTUDIO", "PEDIDO DEL MÉDICO"}));
    EXPECT_EQ(dropdown("pnlPausar")->selectedIndex(), 0);
    EXPECT_EQ(root.text("MenuManagement/pnlPausar/Traslado/lblPaciente"), u"GARCÍA, MARÍA");

    struct Case {
        int option;
        const char *typed;
        const char *recorded; // nullptr: refused
    };
    // Typed text wins over the chosen entry: in the last case entry 1 is chosen, yet the typed
    // words are recorded. Blanks alone count as nothing typed, but a real text is recorded with
    // its outer spaces, so trimming serves the check and not the value saved.
    const Case cases[] = {
        {0, "", nullptr},
        {0, "  ", nullptr},
        {2, "", "PEDIDO DEL MÉDICO"},
        {1, " lo pidió enfermería ", " lo pidió enfermería "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Opened directly for each case, as an accepted one closes the panel and a refused one
        // leaves it open.
        root.menu.panels().btnPausarTraslado(1);
        root.clearWrites();
        dropdown("pnlPausar")->choose(c.option);
        motivo("pnlPausar")->setText(QString::fromUtf8(c.typed));
        ASSERT_TRUE(press("MenuManagement.btnPausarTrasladoOk"));
        if (!c.recorded) {
            EXPECT_EQ(dialog("pnlDialogSimple"), u"Motivo");
            EXPECT_EQ(dialog("pnlDialogSimple", "Text"), u"Por favor ingrese un motivo para la postergación");
            EXPECT_TRUE(root.shown("MenuManagement/pnlPausar")) << "the panel stays with what was typed";
            EXPECT_TRUE(root.writes().empty());
            // The refusal is dismissed here, or its dialog would still be up when the next case
            // begins.
            root.dialogs.onBtnOk();
            continue;
        }
        // The pause record goes first and carries the state the transfer is about to lose.
        // Resuming reads that record to learn where to return, so it must hold the old state and
        // not 17.
        EXPECT_EQ(calls(), (QStringList{"POST /TrasladosPausados", "PUT /Traslados/1", "POST /TrasladosObservaciones",
                                        "POST /UsuariosCamillerosObservaciones"}));
        const auto writes = root.writes();
        EXPECT_EQ(writes[0].payload[u"idEstado"].toInt(), 0) << "the state it had";
        EXPECT_EQ(writes[0].payload[u"idTraslado"].toInt(), 1);
        EXPECT_EQ(writes[1].payload[u"idEstado"].toInt(), 17);
        EXPECT_EQ(writes[2].payload[u"idTipoObservacion"].toInt(), 15);
        EXPECT_EQ(writes[2].payload[u"observacion"].toString(), QString::fromUtf8(c.recorded));
        EXPECT_EQ(writes[2].payload[u"idUsuario"].toInt(), 7);
        EXPECT_EQ(writes[3].payload[u"evento"].toString(), u"POSTERGADO");
        // The bearer's event names the patient before the reason, while the transfer's own
        // observation holds the reason alone.
        EXPECT_EQ(writes[3].payload[u"observacion"].toString(), QStringLiteral("(ADM-P)-García: ") + QString::fromUtf8(c.recorded));
        // The list behind the dialog already shows it postponed.
        EXPECT_EQ(dialog("pnlDialogSimple"), u"Postergado");
        EXPECT_EQ(dialog("pnlDialogSimple", "Text"), u"El traslado fué postergado");
        // Transfer 2 is due in 30 minutes, beyond the start window, hence FH.
        EXPECT_EQ(root.cardKinds(), (QStringList{"P", "FH"}));

        root.clearWrites();
        root.dialogs.onBtnOk(); // postergadoFinal
        EXPECT_FALSE(root.shown("MenuManagement/pnlPausar"));
        EXPECT_EQ(root.menu.getMenuActual(), u"menu");
        EXPECT_EQ(root.text("MenuManagement/lblEstadoCamillero"), u"DISPONIBLE");
        // One write is left for the dialog's OK: the bearer's availability.
        EXPECT_EQ(calls(), QStringList{"PUT /UsuariosCamilleros/7"});
        // Put back for the next case: a transfer still in state 17 would be passed over without
        // any write, as the next test shows.
        root.gdm.getTrasladoById(1)->idEstado = 0;
        root.menu.populateGrid();
    }

    // Back writes nothing.
    root.menu.panels().btnPausarTraslado(1);
    root.clearWrites();
    ASSERT_TRUE(press("MenuManagement.btnPausarTrasladoVolver"));
    EXPECT_FALSE(root.shown("MenuManagement/pnlPausar"));
    EXPECT_TRUE(root.writes().empty());
}

TEST_F(BoardActions, APostponementOfATransferPostponedAlreadyWritesNothing)
{
    // The panel was opened on it before it was postponed (e.g. from another panel left open).
    root.addTraslado(1, 0, 5);
    root.menu.populateGrid();
    root.menu.panels().btnPausarTraslado(1);
    // The record is changed in place, so the open panel meets the new state only when its OK is
    // pressed.
    root.gdm.getTrasladoById(1)->idEstado = 17;
    // A valid reason is chosen so that the refusal for a missing reason cannot be what keeps the
    // writes away.
    dropdown("pnlPausar")->choose(1);
    root.clearWrites();
    ASSERT_TRUE(press("MenuManagement.btnPausarTrasladoOk"));
    EXPECT_TRUE(root.writes().empty());
    EXPECT_FALSE(root.shown("MenuManagement/pnlPausar"));
    // Neither the refusal nor the confirmation appears; the panel just closes.
    EXPECT_FALSE(root.shown("DialogManagement/pnlDialogSimple"));
}

// Resuming takes two steps: yes sends a read for the saved pause, and the writes follow only once
// its answer arrives. The state in that answer decides the rest: 1 puts the transfer back on the
// board, 4 was already under way and opens the step screen.
TEST_F(BoardActions, ResumeGoesThroughTheSavedPause)
{
    struct Case {
        qint32 saved;
        bool opensSteps;
    };
    for (const Case c : {Case{1, false}, Case{4, true}}) {
        SCOPED_TRACE(c.saved);
        // Both rounds use id 1, so the transfer of the first round has to leave the buffer before
        // the second is added.
        root.gdm.getReadBuffer().Traslados.data.clear();
        root.calls.clear();
        root.addTraslado(1, 17, -5);
        root.menu.populateGrid();
        ASSERT_TRUE(press("MenuManagement.btnReanudarTraslado", "1"));
        EXPECT_EQ(dialog("pnlDialogYesNo"), u"Reanudar");
        EXPECT_EQ(dialog("pnlDialogYesNo", "Text"), u"¿Reanuda el traslado pausado?");
        EXPECT_EQ(dialog("pnlDialogYesNo", "btnYes/Text"), u"Reanudar");
        EXPECT_EQ(dialog("pnlDialogYesNo", "btnNo/Text"), u"No");
        root.dialogs.onBtnYes();
        ASSERT_EQ(root.http.requests().last().url, u"http://hospital.test/api/TrasladosPausados/?idTraslado=1");
        // Cleared between the question and the answer, so that what is compared below was queued
        // by the answer alone.
        root.clearWrites();
        ASSERT_TRUE(root.answer("/TrasladosPausados/", QStringLiteral(R"({"id":3,"idTraslado":1,"idEstado":%1})").arg(c.saved).toUtf8()));
        EXPECT_EQ(calls(), (QStringList{"PUT /Traslados/1", "POST /TrasladosObservaciones",
                                        "POST /UsuariosCamillerosObservaciones"}
                            // Started: the rebuild's card in progress and the resume each make the bearer busy.
                            + (c.opensSteps ? QStringList{"PUT /UsuariosCamilleros/7", "PUT /UsuariosCamilleros/7"}
                                            : QStringList{})));
        const auto writes = root.writes();
        // The restored state is the one the answer carried; the transfer held on the device says
        // only 17.
        EXPECT_EQ(writes[0].payload[u"idEstado"].toInt(), c.saved);
        EXPECT_EQ(writes[1].payload[u"idTipoObservacion"].toInt(), 16);
        EXPECT_EQ(writes[1].payload[u"observacion"].toString(), u"TRASLADO REANUDADO");
        EXPECT_EQ(writes[2].payload[u"observacion"].toString(), u"Traslado reanudado para (ADM-P) - García");
        // Looked for among the calls instead of compared with the whole list, since a rebuild with
        // a transfer in progress can record an `init` too.
        EXPECT_EQ(root.calls.contains("PasosManagement.init 0"), c.opensSteps);
        EXPECT_EQ(bool(root.menu.trasladoEnCurso()), c.opensSteps);
    }
}

TEST_F(BoardActions, ResumeIsRefusedWhileATransferIsInProgress)
{
    root.addTraslado(1, 17, -5);
    // State 3 is a transfer in progress, and that alone blocks the resume: no yes/no question is
    // put first.
    root.addTraslado(2, 3, -5);
    root.menu.populateGrid();
    root.clearWrites();
    ASSERT_TRUE(press("MenuManagement.btnReanudarTraslado", "1"));
    EXPECT_EQ(dialog("pnlDialogSimple"), u"Activo");
    EXPECT_EQ(dialog("pnlDialogSimple", "Text"), u"Ya posee un traslado activo, postérguelo para reanudar el seleccionado");
    root.dialogs.onBtnOk();
    // The pause read goes out as an HTTP request and not as a queued write, so the requests are
    // searched as well as the writes.
    for (const auto &request : root.http.requests())
        EXPECT_FALSE(request.url.contains(u"TrasladosPausados")) << "no pause read";
    EXPECT_TRUE(root.writes().empty());
}

// Unlike a postponement, which rebuilds behind its dialog, a cancellation leaves the list alone
// until the dialog is dismissed.
TEST_F(BoardActions, CancelWritesThenRebuildsOnlyWhenTheDialogCloses)
{
    root.addTraslado(1, 17, -5, {2}, QStringLiteral("ADM-A"));
    root.addTraslado(2, 3, -5, {3});
    root.menu.populateGrid();
    ASSERT_EQ(root.cardKinds(), (QStringList{"P", "A"}));
    // The postponed card's cancel shows that transfer, not the one in progress.
    ASSERT_TRUE(press("MenuManagement.btnCancelarTraslado", "1"));
    EXPECT_EQ(root.text("MenuManagement/pnlCancelar/Traslado/lblPaciente"), u"NN");
    // The test leaves `idaYVuelta` alone on this transfer, and the label reads N/A where a set
    // value gives SI or NO.
    EXPECT_EQ(root.text("MenuManagement/pnlCancelar/Traslado/pnlTipoTraslado/lblTipoTraslado"), u"N/A");
    EXPECT_EQ(dropdown("pnlCancelar")->options(), (QStringList{"Lo escribiré debajo", "ESTUDIO SUSPENDIDO"}));
    // Transfer 2 is in progress, and a rebuild fills both reason panels with such a transfer. An
    // open panel must be left out of that, or the bearer would cancel a transfer other than the
    // one pressed.
    root.menu.populateGrid(); // a refresh while the panel is open keeps it on its transfer
    EXPECT_EQ(root.text("MenuManagement/pnlCancelar/Traslado/lblPaciente"), u"NN");

    // The first entry is chosen and nothing is typed, so the cancellation is refused.
    ASSERT_TRUE(press("MenuManagement.btnCancelarTrasladoOk"));
    EXPECT_EQ(dialog("pnlDialogSimple", "Text"), u"Por favor ingrese un motivo para la cancelación");
    root.dialogs.onBtnOk();
    dropdown("pnlCancelar")->choose(1);
    root.clearWrites();
    ASSERT_TRUE(press("MenuManagement.btnCancelarTrasladoOk"));
    // No pause record here: there is no state to come back to.
    EXPECT_EQ(calls(), (QStringList{"PUT /Traslados/1", "POST /TrasladosObservaciones",
                                    "POST /UsuariosCamillerosObservaciones"}));
    const auto writes = root.writes();
    EXPECT_EQ(writes[0].payload[u"idEstado"].toInt(), 10);
    EXPECT_EQ(writes[1].payload[u"idTipoObservacion"].toInt(), 13);
    EXPECT_EQ(writes[1].payload[u"observacion"].toString(), u"ESTUDIO SUSPENDIDO");
    EXPECT_EQ(writes[2].payload[u"evento"].toString(), u"CANCELADO");
    // A patient without a name appears as NN in the event as well as on the panel.
    EXPECT_EQ(writes[2].payload[u"observacion"].toString(), u"Traslado cancelado para (ADM-A)-NN");
    EXPECT_EQ(dialog("pnlDialogSimple"), u"Cancelado");
    EXPECT_EQ(dialog("pnlDialogSimple", "Text"), u"El traslado fué cancelado");
    EXPECT_EQ(root.menu.cards().list().count(), 2) << "the list changes only when the dialog closes";

    root.dialogs.onBtnOk();
    EXPECT_FALSE(root.shown("MenuManagement/pnlCancelar"));
    // State 10 belongs to the other tab, so only the transfer in progress is left.
    EXPECT_EQ(root.cardKinds(), QStringList{"A"});
}

// One panel serves every transfer in turn. Each fill therefore has to show as well as hide its
// optional parts, or a part hidden for transfer 1 would be missing for transfer 2.
TEST_F(BoardActions, EveryPanelFillSetsWhatAnEarlierFillHid)
{
    auto one = root.addTraslado(1, 0, 5, {2});
    one->idaYVuelta = true;
    auto three = root.addTraslado(2, 0, 30, {2, 3, 4});
    three->observacion = QStringLiteral("Con oxígeno");
    three->idSitioActual = 99; // back at the origin: the way back
    three->idaYVuelta = true;
    root.menu.populateGrid();
    const QString base = "MenuManagement/pnlPausar/Traslado/";
    root.menu.panels().btnPausarTraslado(1);
    // Transfer 1 has no observation and a single destination, so both buttons go and the greyed
    // one takes the second's place. The title stays Destino although the transfer is a round trip.
    EXPECT_FALSE(root.shown(base + "Button"));
    EXPECT_FALSE(root.shown(base + "pnlDestino/btnDestinos"));
    EXPECT_TRUE(root.shown(base + "pnlDestino/btnDestinosDisable"));
    EXPECT_EQ(root.text(base + "pnlDestino/imgTitle/Title"), u"Destino");

    root.menu.panels().btnPausarTraslado(2);
    EXPECT_TRUE(root.shown(base + "Button"));
    EXPECT_TRUE(root.shown(base + "pnlDestino/btnDestinos"));
    EXPECT_FALSE(root.shown(base + "pnlDestino/btnDestinosDisable"));
    EXPECT_EQ(root.text(base + "pnlDestino/imgTitle/Title"), u"Próximo destino");
    EXPECT_EQ(root.text(base + "pnlOrigen/lblOrigen"), u"LABORATORIO");
    EXPECT_EQ(root.text(base + "pnlDestino/lblDestino"), u"HABITACIÓN 101");
    // On the way back the leg runs from the last destination, site 4, to the origin, site 1, and
    // not from the transfer's origin to its first destination.
    EXPECT_EQ(root.menu.panels().origenActual(), 4);
    EXPECT_EQ(root.menu.panels().destinoActual(), 1);
    ASSERT_TRUE(root.registry.get<kit::Button>(base + "pnlDestino/btnDestinos")->click());
    // The panel lists the names as they are stored, without capitals or a mark on the next one;
    // the card's own button shows both.
    EXPECT_EQ(dialog("pnlDialogSimple", "Text"), u"Radiología\nTomografía\nLaboratorio\nRetorno a Habitación 101");
}
