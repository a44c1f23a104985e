// Delaying, cancelling and finishing the transfer in progress, and the way back to the board.
#include "ui/steps/DelayAndFinish.h"

#include "ui/steps/DetailPanel.h"
#include "ui/steps/PasosManagement.h"
#include "ui/steps/PasosSequencer.h"
#include "ui/steps/StepNames.h"
#include "ui/steps/StepPanels.h"
#include "ui/transfer/ReasonFields.h"
#include "ui/steps/TransferClock.h"

#include "data/GenericDataManagement.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "records/Codes.h"
#include "ui/shell/BoardShell.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/Button.h"
#include "ui/kit/Image.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"

namespace {

using namespace records;

// Can be null, so the callers below test it; a change to the transfer goes through without a
// board.
shell::BoardShell *menu()
{
    return shell::BoardShell::current();
}

// Without a dialog manager the warning is dropped and the caller goes on.
void warn(const QString &title, const QString &message)
{
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::WARNING, title, message);
}

} // namespace

DelayAndFinish::DelayAndFinish(PasosManagement &pasos) : m_pasos(pasos) {}

// Opens the panel that asks for a reason. Nothing is stored here: the state changes in
// btnDemorarOk, and btnDemorarVolver can still back out.
void DelayAndFinish::btnDemorarClick()
{
    const steps::Walk &w = m_pasos.sequencer().walk();
    StepPanels &ui = m_pasos.panels();
    if (!w._traslado)
        return;
    if (auto *m = menu())
        m->setMenuActual(QStringLiteral("demorar"));
    if (auto *gdm = steps::service())
        transfer::fillReasons(*ui.pnlDemorar(), gdm->getMotivos(codes::ClaseDemorar));
    m_pasos.detail().populateTraslado(ui.pnlDemorar());
    // The delayed panel is filled now as well, because btnDemorarOk shows it without filling it
    // again.
    m_pasos.detail().populateTraslado(ui.pnlDemorado());
    ui.pnlDemorar()->show();
}

void DelayAndFinish::btnDemorarVolver()
{
    m_pasos.panels().pnlDemorar()->hide();
}

// Works in a fixed order: the checks that can turn the press away come first, then the pause, the
// state, the observation and the event are written, and the panels change last. A press that is
// turned away leaves the transfer as it was.
void DelayAndFinish::btnDemorarOk()
{
    const steps::Walk &w = m_pasos.sequencer().walk();
    StepPanels &ui = m_pasos.panels();
    auto *gdm = steps::service();
    if (!w._traslado || !gdm)
        return;
    const auto reason = transfer::takeReason(*ui.pnlDemorar());
    if (!reason) {
        warn(QStringLiteral("Motivo"), QStringLiteral("Por favor ingrese un motivo para la demora"));
        return;
    }
    // A second pause would keep the paused state as the one to go back to, so a transfer already
    // delayed just gets its panel back.
    if (w._traslado->idEstado == codes::EstadoPausado) {
        m_pasos.services().log.line(
            QStringLiteral("Transfer %1 is delayed already; nothing written").arg(w._traslado->idTraslado));
        ui.pnlDemorar()->hide();
        ui.pnlDemorado()->show();
        return;
    }
    if (!gdm->canStoreChange())
        return; // the panel stays, with the reason given
    // Must come before writeEstado, since it stores the state the transfer has at this moment, the
    // one the end of the delay returns to. Stored afterwards, it could hold the paused state.
    gdm->insertTrasladoPausa(TrasladoPausa{0, w._traslado->idTraslado, w._traslado->idEstado});
    m_pasos.sequencer().writeEstado(codes::EstadoPausado);
    m_pasos.sequencer().recordObservation(codes::ObservacionDemora, *reason);
    // With admission number 4711 the text begins (4711)-, and an absent number leaves empty
    // brackets instead of holding the event back.
    recordEvent(codes::EventoDemorado,
                QStringLiteral("(%1)-%2: %3")
                    .arg(w._traslado->numeroAdmision.value_or(QString()), steps::apellido(w), *reason));
    ui.pnlDemorar()->hide();
    if (auto *demora = ui.pnlDemorado()->get<kit::Label>(u"txtDemora"))
        demora->setText(*reason);
    ui.pnlDemorado()->show();
}

// Only asks for the state kept with the pause. The delay stays on screen until an answer reaches
// onTerminarDemoraOk, which does the restoring.
void DelayAndFinish::btnTerminarDemora()
{
    const steps::Walk &w = m_pasos.sequencer().walk();
    if (auto *gdm = steps::service(); gdm && w._traslado)
        gdm->getTrasladoDemora(w._traslado->idTraslado);
}

void DelayAndFinish::onTerminarDemoraOk(qint32 idEstado)
{
    const steps::Walk &w = m_pasos.sequencer().walk();
    // A second press, or an answer after the bearer left the delay, has nothing left to end.
    if (!w._traslado || !m_pasos.panels().pnlDemorado()->shown()) {
        m_pasos.services().log.line(QStringLiteral("End of a delay answered with no delay on screen; ignored"));
        return;
    }
    if (!data::GenericDataManagement::canStoreChange())
        return; // the delay stays on screen
    restaurarEstado(idEstado);
}

// The caller has made sure of the transfer. The panel is hidden first, so that a repeated answer
// fails the shown() test in onTerminarDemoraOk and the resumption is recorded once.
void DelayAndFinish::restaurarEstado(qint32 idEstado)
{
    const steps::Walk &w = m_pasos.sequencer().walk();
    m_pasos.panels().pnlDemorado()->hide();
    auto *gdm = steps::service();
    if (const auto traslado = gdm->getTrasladoById(w._traslado->idTraslado)) {
        traslado->idEstado = idEstado;
        gdm->updateTraslado(*traslado);
    }
    // The walk has to leave the paused state too, or the next btnDemorarOk would take the transfer
    // for one already delayed.
    w._traslado->idEstado = idEstado;
    m_pasos.sequencer().recordObservation(codes::ObservacionReanudacion, codes::TextoReanudado);
    recordEvent(codes::EventoReanudado, QStringLiteral("Traslado reanudado (%1) - %2")
                                             .arg(w._traslado->numeroAdmision.value_or(QString()), steps::apellido(w)));
}

void DelayAndFinish::onTerminarDemoraSinPausa()
{
    // An answer that comes once the delay has left the screen needs no warning.
    if (!m_pasos.panels().pnlDemorado()->shown())
        return;
    warn(QStringLiteral("Demora"),
         QStringLiteral("Todavía no se puede terminar la demora: no se encontró el estado en que quedó el traslado. "
                        "Vuelva a intentarlo cuando haya conexión."));
}

void DelayAndFinish::btnCancelarClick()
{
    const steps::Walk &w = m_pasos.sequencer().walk();
    StepPanels &ui = m_pasos.panels();
    if (!w._traslado)
        return;
    if (auto *m = menu())
        m->setMenuActual(QStringLiteral("cancelar"));
    ui.pnlCancelar()->show();
    // Text from an earlier opening is cleared, so an old reason is not taken for this
    // cancellation.
    ui.txtMotivo()->setText(QString());
    if (auto *gdm = steps::service())
        transfer::fillReasons(*ui.pnlCancelar(), gdm->getMotivos(codes::ClaseCancelar));
    ui.txtMotivo()->focus();
}

void DelayAndFinish::btnVolverCancelarClick()
{
    if (auto *m = menu())
        m->setMenuActual(QStringLiteral("paso"));
    m_pasos.panels().pnlCancelar()->hide();
}

// Nothing is written until there is a reason and the change can be stored. The records then go in
// before the walk is reset, because they read the transfer from it.
void DelayAndFinish::btnConfirmarCancelar()
{
    const steps::Walk &w = m_pasos.sequencer().walk();
    StepPanels &ui = m_pasos.panels();
    if (!w._traslado)
        return;
    const auto reason = transfer::takeReason(*ui.pnlCancelar());
    if (!reason) {
        warn(QStringLiteral("Motivo"), QStringLiteral("Por favor ingrese un motivo para la cancelación"));
        return;
    }
    if (!data::GenericDataManagement::canStoreChange())
        return; // the panel stays, with the reason given
    m_pasos.sequencer().writeEstado(codes::EstadoCancelado);
    m_pasos.sequencer().recordObservation(codes::ObservacionCancelacion, *reason);
    recordEvent(codes::EventoCancelado, QStringLiteral("Traslado cancelado (%1) - %2")
                                             .arg(w._traslado->numeroAdmision.value_or(QString()), steps::apellido(w)));
    ui.pnlCancelar()->hide();
    ui.pnlPaso()->hide();
    showEnd(false);
    m_pasos.clock().forget(w._traslado->idTraslado);
    m_pasos.sequencer().resetPasos();
    if (auto *m = menu()) {
        // The end panel is up: its title button leaves it for the board, as its own button does.
        m->setMenuActual(QStringLiteral("terminar"));
        m->setEstadoCamillero(true);
    }
}

// Both pairs are set on every call, one shown and the other hidden, as the same panel serves both
// endings.
void DelayAndFinish::showEnd(bool finalizado)
{
    StepPanels &ui = m_pasos.panels();
    for (auto name : {u"imgFinalizado", u"lblFinalizado"})
        ui.pnlFinalizadoCancelado()->find(name)->setShown(finalizado);
    for (auto name : {u"imgCancelado", u"lblCancelado"})
        ui.pnlFinalizadoCancelado()->find(name)->setShown(!finalizado);
    ui.pnlFinalizadoCancelado()->show();
}

// Unlike a cancellation, this leaves the step panel and the walk in place; btnTerminar hides the
// one and resets the other.
void DelayAndFinish::onTrasladoFinalizado()
{
    const steps::Walk &w = m_pasos.sequencer().walk();
    if (!data::GenericDataManagement::canStoreChange())
        return; // the last step stays on screen; "next" tries again
    m_pasos.sequencer().writeEstado(codes::EstadoFinalizado);
    recordEvent(codes::EventoFinalizado,
                QStringLiteral("Traslado finalizado (%1) - %2")
                    .arg(w._traslado->numeroAdmision.value_or(QString()), steps::apellido(w)));
    m_pasos.clock().forget(w._traslado->idTraslado);
    if (auto *m = menu())
        m->setMenuActual(QStringLiteral("terminar"));
    showEnd(true);
    if (auto *m = menu())
        m->setEstadoCamillero(true);
}

// Serves both endings: after a cancellation the step panel and the walk are cleared already and
// this repeats it, after a finished transfer it does so for the first time.
void DelayAndFinish::btnTerminar()
{
    StepPanels &ui = m_pasos.panels();
    for (kit::Panel *panel : {ui.pnlCancelar(), ui.pnlPaso(), ui.pnlFinalizadoCancelado()})
        panel->hide();
    m_pasos.sequencer().resetPasos();
    auto *m = menu();
    if (!m)
        return;
    m->StartRefresh();
    m->setEstadoCamillero(true);
    m->clearTrasladoEnCurso(); // and rebuilds the cards
    m->setEstadoTraslado(QStringLiteral("SIN TRASLADO ACTIVO"));
    m->populateGrid();
    m->setMenuActual(QStringLiteral("menu"));
}

// The callers write the state first, so when the event cannot be recorded the change to the
// transfer still stands and a log line tells of the gap.
void DelayAndFinish::recordEvent(const QString &evento, const QString &observacion)
{
    auto *gdm = steps::service();
    auto *login = data::LoginCalls::current();
    const auto user = login ? login->getLogin() : nullptr;
    if (!gdm || !user) {
        m_pasos.services().log.line(QStringLiteral("Bearer event %1 not recorded: nobody is logged in").arg(evento));
        return;
    }
    records::UsuarioCamilleroObservacion event;
    event.idUsuario = user->idUsuario;
    event.fechaHora = records::DateTime::fromQDateTime(m_pasos.services().clock.now(), records::DateTime::Kind::Local);
    event.evento = evento;
    event.observacion = observacion;
    gdm->insertUsuarioObservacion(event);
}
