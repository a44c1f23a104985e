// Delaying, cancelling and finishing the transfer in progress, and the way back to the board.
#include "ui/steps/PasosManagement.h"
#include "ui/transfer/ReasonFields.h"
#include "ui/steps/TransferClock.h"

#include "data/GenericDataManagement.h"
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

// Returns the current board, or null when there is none, so callers test the pointer before they
// use it.
shell::BoardShell *menu()
{
    return shell::BoardShell::current();
}

// Shows a simple warning dialog. Without a dialog manager the message is dropped and the caller
// carries on.
void warn(const QString &title, const QString &message)
{
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::WARNING, title, message);
}

} // namespace

// Opens the reason panel for a delay. Nothing is written until btnDemorarOk, so leaving through
// btnDemorarVolver keeps the transfer's state as it was.
void PasosManagement::btnDemorarClick()
{
    if (!_traslado)
        return;
    if (auto *m = menu())
        m->setMenuActual(QStringLiteral("demorar"));
    if (auto *gdm = service())
        transfer::fillReasons(*pnlDemorar, gdm->getMotivos(codes::ClaseDemorar));
    // Both panels get the transfer's details now, because btnDemorarOk later shows pnlDemorado and
    // sets just the reason text on it.
    populateTraslado(pnlDemorar);
    populateTraslado(pnlDemorado);
    pnlDemorar->show();
}

void PasosManagement::btnDemorarVolver()
{
    pnlDemorar->hide();
}

// Turns the reason given into a paused transfer: a pause record, the new state, an observation and
// an event, in that order. The checks come before the first write, so a refusal leaves none of the
// four behind.
void PasosManagement::btnDemorarOk()
{
    auto *gdm = service();
    if (!_traslado || !gdm)
        return;
    const auto reason = transfer::takeReason(*pnlDemorar);
    if (!reason) {
        warn(QStringLiteral("Motivo"), QStringLiteral("Por favor ingrese un motivo para la demora"));
        return;
    }
    // A transfer already paused must not get another pause record: that record would hold the
    // paused state as the one to go back to. The delay panel is simply shown again.
    if (_traslado->idEstado == codes::EstadoPausado) {
        m_services.log.line(QStringLiteral("Transfer %1 is delayed already; nothing written").arg(_traslado->idTraslado));
        pnlDemorar->hide();
        pnlDemorado->show();
        return;
    }
    if (!gdm->canStoreChange())
        return; // the panel stays, with the reason given
    // The pause keeps the state the transfer has at this moment, so it has to be inserted before
    // writeEstado replaces that state with EstadoPausado.
    gdm->insertTrasladoPausa(TrasladoPausa{0, _traslado->idTraslado, _traslado->idEstado});
    writeEstado(codes::EstadoPausado);
    recordObservation(codes::ObservacionDemora, *reason);
    recordEvent(codes::EventoDemorado,
                QStringLiteral("(%1)-%2: %3").arg(_traslado->numeroAdmision.value_or(QString()), apellido(), *reason));
    pnlDemorar->hide();
    if (auto *demora = pnlDemorado->get<kit::Label>(u"txtDemora"))
        demora->setText(*reason);
    pnlDemorado->show();
}

// Just asks for the state the delay interrupted. The delay panel stays up until the answer comes
// through onTerminarDemoraOk, or through onTerminarDemoraSinPausa when no such state is found.
void PasosManagement::btnTerminarDemora()
{
    if (auto *gdm = service(); gdm && _traslado)
        gdm->getTrasladoDemora(_traslado->idTraslado);
}

void PasosManagement::onTerminarDemoraOk(qint32 idEstado)
{
    // A second press, or an answer after the bearer left the delay, has nothing left to end.
    if (!_traslado || !pnlDemorado->shown()) {
        m_services.log.line(QStringLiteral("End of a delay answered with no delay on screen; ignored"));
        return;
    }
    if (!data::GenericDataManagement::canStoreChange())
        return; // the delay stays on screen
    restaurarEstado(idEstado);
}

// Puts the state from before the delay back on two records: the one looked up by id, which is then
// updated, and the one being walked. When the lookup finds nothing, just the walked one changes.
// The observation and the event follow in either case.
void PasosManagement::restaurarEstado(qint32 idEstado)
{
    pnlDemorado->hide();
    auto *gdm = service();
    if (const auto traslado = gdm->getTrasladoById(_traslado->idTraslado)) {
        traslado->idEstado = idEstado;
        gdm->updateTraslado(*traslado);
    }
    _traslado->idEstado = idEstado;
    recordObservation(codes::ObservacionReanudacion, codes::TextoReanudado);
    recordEvent(codes::EventoReanudado, QStringLiteral("Traslado reanudado (%1) - %2")
                                             .arg(_traslado->numeroAdmision.value_or(QString()), apellido()));
}

// An answer that arrives after the delay panel has gone gets no dialog. Otherwise the panel stays,
// so the bearer can press again.
void PasosManagement::onTerminarDemoraSinPausa()
{
    if (!pnlDemorado->shown())
        return;
    warn(QStringLiteral("Demora"),
         QStringLiteral("Todavía no se puede terminar la demora: no se encontró el estado en que quedó el traslado. "
                        "Vuelva a intentarlo cuando haya conexión."));
}

void PasosManagement::btnCancelarClick()
{
    if (!_traslado)
        return;
    if (auto *m = menu())
        m->setMenuActual(QStringLiteral("cancelar"));
    pnlCancelar->show();
    // btnVolverCancelarClick hides the panel without clearing the field, so text typed and then
    // abandoned would show up here again.
    txtMotivo->setText(QString());
    if (auto *gdm = service())
        transfer::fillReasons(*pnlCancelar, gdm->getMotivos(codes::ClaseCancelar));
    txtMotivo->focus();
}

// Names the menu "paso" again, so the title button stops running the back registered for
// "cancelar".
void PasosManagement::btnVolverCancelarClick()
{
    if (auto *m = menu())
        m->setMenuActual(QStringLiteral("paso"));
    pnlCancelar->hide();
}

// Cancels the transfer with the reason given. Up to the canStoreChange test nothing has changed;
// after it come the state, the observation and the event, then the end panel.
void PasosManagement::btnConfirmarCancelar()
{
    if (!_traslado)
        return;
    const auto reason = transfer::takeReason(*pnlCancelar);
    if (!reason) {
        warn(QStringLiteral("Motivo"), QStringLiteral("Por favor ingrese un motivo para la cancelación"));
        return;
    }
    if (!data::GenericDataManagement::canStoreChange())
        return; // the panel stays, with the reason given
    writeEstado(codes::EstadoCancelado);
    recordObservation(codes::ObservacionCancelacion, *reason);
    recordEvent(codes::EventoCancelado, QStringLiteral("Traslado cancelado (%1) - %2")
                                             .arg(_traslado->numeroAdmision.value_or(QString()), apellido()));
    pnlCancelar->hide();
    pnlPaso->hide();
    showEnd(false);
    // The event text above and this call both read _traslado, so resetPasos, which drops it, has
    // to come after them.
    m_clock->forget(_traslado->idTraslado);
    resetPasos();
    if (auto *m = menu()) {
        // The end panel is up: its title button leaves it for the board, as its own button does.
        m->setMenuActual(QStringLiteral("terminar"));
        m->setEstadoCamillero(true);
    }
}

// One panel serves both endings. showEnd(false) hides imgFinalizado and lblFinalizado and shows
// imgCancelado and lblCancelado. The result of find() is used directly, so the four names must
// match those added in build().
void PasosManagement::showEnd(bool finalizado)
{
    for (auto name : {u"imgFinalizado", u"lblFinalizado"})
        pnlFinalizadoCancelado->find(name)->setShown(finalizado);
    for (auto name : {u"imgCancelado", u"lblCancelado"})
        pnlFinalizadoCancelado->find(name)->setShown(!finalizado);
    pnlFinalizadoCancelado->show();
}

// Reached from Continuar once the patient's final reading is checked. Unlike a cancellation it
// leaves the walk and pnlPaso in place; btnTerminar clears both.
void PasosManagement::onTrasladoFinalizado()
{
    if (!data::GenericDataManagement::canStoreChange())
        return; // the last step stays on screen; "next" tries again
    writeEstado(codes::EstadoFinalizado);
    recordEvent(codes::EventoFinalizado, QStringLiteral("Traslado finalizado (%1) - %2")
                                              .arg(_traslado->numeroAdmision.value_or(QString()), apellido()));
    m_clock->forget(_traslado->idTraslado);
    if (auto *m = menu())
        m->setMenuActual(QStringLiteral("terminar"));
    showEnd(true);
    if (auto *m = menu())
        m->setEstadoCamillero(true);
}

// Leaves the end panel for the board, from its own button or the title button. The walk is reset
// even without a board; after a cancellation it was reset already, and this repeats on empty
// fields.
void PasosManagement::btnTerminar()
{
    for (kit::Panel *panel : {pnlCancelar, pnlPaso, pnlFinalizadoCancelado})
        panel->hide();
    resetPasos();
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

// Empties the records, lists and pending marks of the walk. An accessory index of -1 means that no
// accessory is being asked for.
void PasosManagement::resetPasos()
{
    btnNuevoTraslado->hide(); // the board shows the new transfer
    _traslado.reset();
    _paciente.reset();
    _origen.reset();
    _destino.reset();
    _transporte.reset();
    _accesoriosCuidados.clear();
    _trasladosAccesoriosCuidados.clear();
    _trasladosAccesoriosCuidadosChecked.clear();
    _accesorioCuidadoIndex = -1;
    txtMotivo->setText(QString());
    _origenNoCode = _destinoNoCode = _retornoNoCode = _isInPaciente = false;
}
