// The sequencer: which step comes next, its texts and highlights, the confirmations and the legs.
#include "ui/steps/PasosSequencer.h"

#include "ui/steps/DetailPanel.h"
#include "ui/steps/DelayAndFinish.h"
#include "ui/steps/PasosManagement.h"
#include "ui/steps/StepNames.h"
#include "ui/steps/StepPanels.h"
#include "ui/steps/TransferClock.h"
#include "ui/transfer/TrasladoTexts.h"

#include "data/GenericDataManagement.h"
#include "platform/Clock.h"
#include "records/Codes.h"
#include "ui/kit/Button.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"
#include "ui/shell/BoardShell.h"

using namespace records;
using steps::Step;
using steps::service;

PasosSequencer::PasosSequencer(PasosManagement &pasos) : m_pasos(pasos) {}

// Takes the time from the services' clock rather than from the system directly, and marks it as
// local.
records::DateTime PasosSequencer::now() const
{
    return records::DateTime::fromQDateTime(m_pasos.services().clock.now(), records::DateTime::Kind::Local);
}

// Replaces the walk as a whole, including the checked flags, which resetPasos doesn't touch. The
// screen isn't redrawn until Continuar runs.
void PasosSequencer::restore(const steps::Walk &walk)
{
    m_walk = walk;
}

// An anonymous patient has no code to read, so these readings count as done. Continuar, SetDestino
// and destinationFlags call it after the patient or the flags may have changed; the last two set
// some of these flags to false, which would otherwise bring the readings back.
void PasosSequencer::reglaAnonimo()
{
    steps::Walk &w = m_walk;
    if (w._paciente && w._paciente->tipoPaciente == codes::PacienteAnonimo) {
        w._PacienteChecked = true;
        w._PacienteDestinoInChecked = true;
        w._PacienteDestinoOutChecked = true;
        w._PacienteEndChecked = true;
    }
}

// Tells whether the bearer must read a code at the site. An origin is read just when the patient
// is of the PacienteObjeto type; otherwise "next" confirms it. The site must also require
// validation and have a code that isn't blank: "  " trims to nothing and counts as none. An
// unknown site gives false.
bool PasosSequencer::sitioConCodigo(qint32 idSitio, bool origen) const
{
    if (origen && !(m_walk._paciente && m_walk._paciente->tipoPaciente == codes::PacienteObjeto))
        return false;
    auto *gdm = service();
    const auto sitio = gdm ? gdm->getSitiosByID(idSitio) : nullptr;
    return sitio && sitio->requiereValidacion && !sitio->codigo.value_or(QString()).trimmed().isEmpty();
}

// Finds the first step still open, in a fixed order, shows it and returns. Confirming a step sets
// its flag, so the next call goes one further. A quiet call sets up the step without touching the
// menu or showing the panel.
void PasosSequencer::Continuar(bool quiet)
{
    steps::Walk &w = m_walk;
    if (!quiet) {
        if (auto *menu = shell::BoardShell::current())
            menu->setMenuActual(QStringLiteral("paso"));
        m_pasos.panels().pnlPaso()->show();
    }
    reglaAnonimo();
    auto *gdm = service();
    if (!w._traslado || !gdm)
        return;

    if (!w._MedioTransporteChecked) {
        const auto medio
            = w._traslado->idMedioTransporte ? gdm->getMedioTransporteByID(*w._traslado->idMedioTransporte) : nullptr;
        if (medio && medio->requiereValidacion && !medio->codigo.value_or(QString()).trimmed().isEmpty()) {
            showStep(Step::MedioTransporte);
            return;
        }
        // A means of transport with nothing to read is marked as done, so later calls don't look
        // it up again.
        w._MedioTransporteChecked = true;
    }
    for (size_t i = 0; i < w._trasladosAccesoriosCuidadosChecked.size() && i < w._trasladosAccesoriosCuidados.size();
         ++i) {
        // Here true means that the accessory still has to be read, the reverse of the other
        // checked flags. One without a code is passed over, and the shorter of the two lists sets
        // the limit.
        if (!w._trasladosAccesoriosCuidadosChecked[i])
            continue;
        const auto accesorio = gdm->getAccesorioCuidadoByID(w._trasladosAccesoriosCuidados[i]->idAccesorioCuidado);
        if (accesorio && !accesorio->codigo.value_or(QString()).trimmed().isEmpty()) {
            w._accesorioCuidadoIndex = qint32(i);
            showStep(Step::AccesorioCuidado);
            return;
        }
    }
    w._accesorioCuidadoIndex = -1;
    if (!w._OrigenChecked) {
        showStep(Step::Origen, sitioConCodigo(w._OrigenActual, true));
        return;
    }
    if (!w._PacienteChecked) {
        showStep(Step::Paciente);
        return;
    }
    if (!w._PacienteDestinoInChecked) {
        showStep(Step::PacienteDestinoIn);
        return;
    }
    if (!w._PacienteDestinoOutChecked) {
        showStep(Step::PacienteDestinoOut);
        return;
    }
    if (!w._DestinoChecked) {
        m_pasos.detail().populateAll();
        showStep(Step::Destino, sitioConCodigo(w._DestinoActual, false));
        return;
    }
    if (w._traslado->idaYVuelta && !w._PacienteReturnChecked) {
        showStep(Step::PacienteReturn);
        return;
    }
    // Whether the transfer is a round trip isn't tested here, so a one-way transfer gets past this
    // point just when _RetornoChecked is already set.
    if (!w._RetornoChecked) {
        showStep(Step::Retorno, sitioConCodigo(w._traslado->idSitioOrigen, false));
        // On the way back the transfer's origin becomes the destination, and the detail panel is
        // filled again to match.
        w._DestinoActual = w._traslado->idSitioOrigen;
        m_pasos.detail().populateAll();
        return;
    }
    // Nothing else is open. If the finish can't be stored, onTrasladoFinalizado returns early and
    // pressing "next" arrives here again.
    w._queEscanear = Step::PacienteEnd;
    if (w._PacienteEndChecked)
        m_pasos.ends().onTrasladoFinalizado();
    else
        showStep(Step::PacienteEnd);
}

// Gives the name shown for the step and needs a transfer in the walk. A record that isn't found
// yields an empty text, as does an accessory index out of range, such as -1.
QString PasosSequencer::stepElement(Step step, bool conCodigo) const
{
    const steps::Walk &w = m_walk;
    auto *gdm = service();
    switch (step) {
    case Step::MedioTransporte: {
        const auto medio = gdm && w._traslado->idMedioTransporte
            ? gdm->getMedioTransporteByID(*w._traslado->idMedioTransporte)
            : nullptr;
        return medio ? transfer::upperTrim(medio->nombre) : QString();
    }
    case Step::AccesorioCuidado:
        return w._accesoriosCuidados.value(w._accesorioCuidadoIndex).toUpper();
    case Step::Origen:
        return steps::nombreSitio(conCodigo ? w._OrigenActual : w._traslado->idSitioOrigen);
    case Step::Destino:
        return steps::nombreSitio(w._DestinoActual);
    case Step::Retorno:
        return steps::nombreSitio(w._traslado->idSitioOrigen);
    default: {
        // The patient's name, looked up again by the transfer's admission number.
        const auto paciente = gdm ? gdm->getPacienteByCodigo(w._traslado->numeroAdmision) : nullptr;
        return paciente ? steps::nombrePaciente(*paciente) : QString();
    }
    }
}

// Puts a step on screen and records it as the one awaited, which is what confirmar later acts on.
// The table row supplies two sets of texts, with and without a code.
void PasosSequencer::showStep(Step step, bool conCodigo)
{
    StepPanels &ui = m_pasos.panels();
    m_walk._queEscanear = step;
    const steps::StepRow *row = steps::stepRow(step);
    const steps::StepTexts &t = conCodigo ? row->conCodigo : row->sinCodigo;
    if (auto *menu = shell::BoardShell::current())
        menu->setEstadoTraslado(t.header.toString());
    ui.lblAccion()->setText(t.accion.toString());
    ui.lblLea()->setText(t.lea.toString());
    ui.lblTitleElemento()->setText(t.titulo.toString());
    ui.lblElemento()->setText(stepElement(step, conCodigo));
    m_pasos.detail().highlight(row->highlights);
    if (conCodigo) {
        // With a code to read, "next" stays off until confirmar turns it on.
        ui.btnProximo()->setInteractable(false);
        ui.pnlNoCode()->hide();
    } else {
        ui.pnlNoCode()->show();
        // Marks which site "next" will have to write. Anything but Origen or Destino falls to the
        // return flag, so conCodigo may be false just for the three site steps; Continuar works
        // out a value for those alone.
        bool &noCode = step == Step::Origen ? m_walk._origenNoCode
                       : step == Step::Destino ? m_walk._destinoNoCode
                                               : m_walk._retornoNoCode;
        noCode = true;
        ui.btnProximo()->setInteractable(true);
    }
    // Nothing to read at a site without a code: "next" confirms it.
    setReadingButtons(conCodigo);
}

void PasosSequencer::setReadingButtons(bool on)
{
    m_pasos.panels().btnLeer()->setInteractable(on);
    m_pasos.panels().btnNoLectura()->setInteractable(on);
}

// Sets the state on the walked transfer first, then passes it to the service if there is one.
// Needs a transfer in the walk.
void PasosSequencer::writeEstado(qint32 idEstado)
{
    m_walk._traslado->idEstado = idEstado;
    if (auto *gdm = service())
        gdm->updateTraslado(*m_walk._traslado);
    if (codes::isCompletedState(idEstado))
        savePosition(); // a walk that ended leaves no position behind
}

// Looks up the two sites of the current leg, so it must follow SetDestino, which chooses their
// ids. Without a service both become null.
void PasosSequencer::refreshLeg()
{
    auto *gdm = service();
    m_walk._origen = gdm ? gdm->getSitiosByID(m_walk._OrigenActual) : nullptr;
    m_walk._destino = gdm ? gdm->getSitiosByID(m_walk._DestinoActual) : nullptr;
}

// Sets the leg from the site where the bearer stands and returns the index of the next
// destination, or -1 if none follows. With destinations 10, 20 and 30: no current site gives
// destination 10 and returns 0; standing at 10 gives origin 10, destination 20 and returns 1;
// standing at 30 keeps 30, marks it checked and returns -1. A site not in the list gives
// destination 0 and -1.
int PasosSequencer::SetDestino()
{
    steps::Walk &w = m_walk;
    int result = -1;
    if (!w._traslado->idSitioActual && !w._destinos.empty()) {
        w._DestinoActual = w._destinos.front()->idDestino;
        w._OrigenActual = w._traslado->idSitioOrigen;
        // On the first leg there is no earlier destination for the patient to enter or leave.
        w._PacienteDestinoInChecked = w._PacienteDestinoOutChecked = true;
        result = 0;
    } else {
        auto at = w._traslado->idSitioActual
                      ? std::find_if(w._destinos.begin(), w._destinos.end(),
                                     [&](const auto &d) { return d->idDestino == *w._traslado->idSitioActual; })
                      : w._destinos.end();
        if (at == w._destinos.end()) {
            w._DestinoActual = 0;
        } else if (at + 1 != w._destinos.end()) {
            w._OrigenActual = (*at)->idDestino;
            w._DestinoActual = (*(at + 1))->idDestino;
            w._PacienteDestinoInChecked = w._PacienteDestinoOutChecked = false;
            result = int(at - w._destinos.begin()) + 1;
        } else {
            w._DestinoActual = (*at)->idDestino; // the site where the bearer stands
            w._OrigenActual = w._traslado->idSitioOrigen;
            w._DestinoChecked = w._PacienteDestinoInChecked = w._PacienteDestinoOutChecked = true;
        }
    }
    reglaAnonimo();
    return result;
}

// After a destination read or skipped: a destination that follows asks for the patient entering
// and leaving this one first; at the last, a round trip asks for them and the way back.
void PasosSequencer::destinationFlags(int siguiente)
{
    steps::Walk &w = m_walk;
    // SetDestino returns -1 when no destination follows. On a round trip the cleared flags make
    // Continuar ask for the patient entering, leaving and then returning; on a one-way transfer
    // the first two are set and so skipped.
    if (siguiente == -1) {
        if (w._traslado->idaYVuelta)
            w._PacienteReturnChecked = w._PacienteDestinoInChecked = w._PacienteDestinoOutChecked = false;
        else
            w._PacienteDestinoInChecked = w._PacienteDestinoOutChecked = true;
        w._DestinoChecked = true;
    } else {
        w._PacienteDestinoInChecked = w._PacienteDestinoOutChecked = false;
    }
    reglaAnonimo();
}

// Confirms the awaited step through the method its table row points to, which returns the
// element's name for the confirmation panel. Gives nullopt when there is no transfer or the step
// has no row, and then nothing is written.
std::optional<PasosSequencer::Confirmation> PasosSequencer::confirmar()
{
    const steps::StepRow *row = steps::stepRow(m_walk._queEscanear);
    if (!m_walk._traslado || !row)
        return std::nullopt;
    Confirmation c{row->confirmado.toString(), (this->*row->confirm)()};
    m_pasos.panels().btnProximo()->setInteractable(true);
    savePosition(); // with the write it made, in the same turn
    return c;
}

void PasosSequencer::showConfirmation(kit::Panel *panel, const Confirmation &c)
{
    if (auto *title = panel->get<kit::Label>(u"pnlElementos/imgTitle/Title"))
        title->setText(c.title);
    if (auto *element = panel->get<kit::Label>(u"pnlElementos/lblElemento"))
        element->setText(c.element);
    panel->show();
    setReadingButtons(false); // the step is confirmed: only "next" goes on
}

// Writes what is still pending, clears the confirmations and moves to the next step. The four
// flags tested first are the ones that lead to a write below, so when storing isn't possible the
// method returns with panels and flags unchanged.
void PasosSequencer::btnProximoClick()
{
    steps::Walk &w = m_walk;
    StepPanels &ui = m_pasos.panels();
    // A site without a code, or the patient just confirmed, is written as "next" confirms it.
    if ((w._origenNoCode || w._destinoNoCode || w._retornoNoCode || w._isInPaciente)
        && !data::GenericDataManagement::canStoreChange())
        return; // the step stays as it is; "next" tries again
    ui.pnlLecturaCorrecta()->hide();
    ui.pnlLecturaSalteada()->hide();
    ui.pnlNoCode()->hide();
    if (!w._traslado)
        return;
    if (w._origenNoCode) {
        writeEstado(codes::EstadoOrigenConfirmado);
        w._origenNoCode = false;
        w._OrigenChecked = true;
    }
    if (w._destinoNoCode) {
        // SetDestino searches from idSitioActual, so the site reached must be set first.
        // refreshLeg then needs the new ids, and populateAll comes last to show the new leg.
        w._traslado->idSitioActual = w._DestinoActual;
        writeEstado(codes::EstadoDestinoConfirmado);
        w._destinoNoCode = false;
        SetDestino();
        refreshLeg();
        m_pasos.detail().populateAll();
    }
    if (w._retornoNoCode) {
        writeEstado(codes::EstadoRetornoConfirmado);
        w._retornoNoCode = false;
        w._RetornoChecked = true;
    }
    if (w._isInPaciente) {
        writeEstado(codes::EstadoEnCamino);
        w._isInPaciente = false;
    }
    Continuar(false);
    // Saved after Continuar so that the position includes the step now awaited.
    savePosition();
}

// Stops the clock without forgetting it and leaves m_walk alone, since the transfer hasn't ended.
void PasosSequencer::backToBoard()
{
    m_pasos.clock().stop();
    if (auto *menu = shell::BoardShell::current()) {
        menu->clearTrasladoEnCurso(); // and rebuilds the cards
        menu->StartRefresh();
        menu->setMenuActual(QStringLiteral("menu"));
    }
}

void PasosSequencer::btnVolverClick()
{
    StepPanels &ui = m_pasos.panels();
    for (kit::Panel *panel :
         {ui.pnlPaso(), ui.pnlLecturaCorrecta(), ui.pnlLecturaSalteada(), ui.pnlDemorar(), ui.pnlDemorado()})
        panel->hide();
    // showStep may have left "next" disabled while waiting for a code, and that shouldn't outlast
    // the step.
    ui.btnProximo()->setInteractable(true);
    backToBoard();
}

void PasosSequencer::resetPasos()
{
    m_pasos.panels().btnNuevoTraslado()->hide(); // the board shows the new transfer
    steps::Walk &w = m_walk;
    w._traslado.reset();
    w._paciente.reset();
    w._origen.reset();
    w._destino.reset();
    w._transporte.reset();
    w._accesoriosCuidados.clear();
    w._trasladosAccesoriosCuidados.clear();
    w._trasladosAccesoriosCuidadosChecked.clear();
    w._accesorioCuidadoIndex = -1;
    m_pasos.panels().txtMotivo()->setText(QString());
    w._origenNoCode = w._destinoNoCode = w._retornoNoCode = w._isInPaciente = false;
}

// Besides emptying the walk, sets the awaited step to None, so no step from the closed walk
// remains as the one to confirm.
void PasosSequencer::close()
{
    resetPasos();
    m_walk._queEscanear = Step::None;
}

// Stores a note on the walked transfer and does nothing without a service or a transfer. With
// nobody logged in the user id is 0.
void PasosSequencer::recordObservation(qint32 kind, const QString &text)
{
    auto *gdm = service();
    auto *login = data::LoginCalls::current();
    const auto user = login ? login->getLogin() : nullptr;
    if (!gdm || !m_walk._traslado)
        return;
    records::TrasladoObservacion observacion;
    observacion.idTraslado = m_walk._traslado->idTraslado;
    observacion.observacion = text;
    observacion.idUsuario = user ? user->idUsuario : 0;
    // One call to now() fills both fields, so the two times of a new note are identical.
    observacion.fechaHora = observacion.fechaModificacion = now();
    observacion.idTipoObservacion = kind;
    gdm->insertObservacion(observacion);
}
