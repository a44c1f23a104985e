// The start of the step screen: the whole walk rebuilt from the transfer record and its state code.
#include "ui/steps/PasosSequencer.h"

#include "ui/steps/DetailPanel.h"
#include "ui/steps/PasosManagement.h"
#include "ui/steps/StepNames.h"
#include "ui/steps/StepPanels.h"
#include "ui/steps/TransferClock.h"

#include "data/GenericDataManagement.h"
#include "platform/Log.h"
#include "records/Codes.h"
#include "ui/shell/BoardShell.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Panel.h"

namespace {

using namespace records;
using steps::service;

// The step flags each state code stands for at start; the others keep what the start gave them.
struct Resume {
    bool transporte, origen, paciente, pacienteIn, pacienteOut, pacienteReturn, destino, retorno, pacienteEnd;
    bool clearOut; // the patient came in but has not come out yet
};

std::optional<Resume> resumeOf(qint32 idEstado)
{
    switch (idEstado) {
    case codes::EstadoOrigenConfirmado:
        return Resume{true, true, false, false, false, false, false, false, false, false};
    case codes::EstadoPacienteConfirmado:
    case codes::EstadoEnCamino:
        return Resume{true, true, true, true, true, false, false, false, false, false};
    case codes::EstadoDestinoConfirmado:
        return Resume{true, true, true, false, false, false, false, false, false, false};
    case codes::EstadoRetornoConfirmado:
    case codes::EstadoFinalizado:
    case codes::EstadoPacienteRetorno:
        return Resume{true, true, true, true, true, true, true, true, false, false};
    case codes::EstadoPacienteEntroDestino:
        return Resume{true, true, true, true, false, true, false, true, false, true};
    case codes::EstadoPacienteSalioDestino:
        return Resume{true, true, true, true, true, true, false, true, false, false};
    case codes::EstadoPacienteFinal:
        return Resume{true, true, true, true, true, true, true, true, true, false};
    default:
        return std::nullopt; // from the beginning of the sequence
    }
}

void set(bool &flag, bool on)
{
    if (on)
        flag = true;
}

// Where the walk stands does not matter once the patient is back or at the end.
bool legMatters(qint32 idEstado)
{
    return idEstado != codes::EstadoRetornoConfirmado && idEstado != codes::EstadoFinalizado
           && idEstado != codes::EstadoPacienteRetorno && idEstado != codes::EstadoPacienteFinal;
}

} // namespace

// What the device lacks to walk the transfer, in the bearer's words; empty when nothing is missing.
QString PasosSequencer::missingData() const
{
    const steps::Walk &w = m_walk;
    auto *gdm = service();
    const Traslado &t = *w._traslado;
    if (!w._paciente)
        return QStringLiteral("no se encontró el paciente %1.").arg(t.numeroAdmision.value_or(QString()));
    if (t.idMedioTransporte && !gdm->getMedioTransporteByID(*t.idMedioTransporte))
        return QStringLiteral("no se encontró el medio de transporte %1.").arg(*t.idMedioTransporte);
    if (!gdm->getSitiosByID(t.idSitioOrigen))
        return QStringLiteral("no se encontró el lugar de origen (sitio %1).").arg(t.idSitioOrigen);
    if (w._destinos.empty())
        return QStringLiteral("el traslado no tiene destinos.");
    for (const auto &d : w._destinos)
        if (!gdm->getSitiosByID(d->idDestino))
            return QStringLiteral("no se encontró el destino (sitio %1).").arg(d->idDestino);
    for (const auto &a : gdm->getTrasladosAccesoriosCuidados(t.idTraslado))
        if (!gdm->getAccesorioCuidadoByID(a->idAccesorioCuidado))
            return QStringLiteral("no se encontró el accesorio %1.").arg(a->idAccesorioCuidado);
    if (t.idSitioActual && legMatters(t.idEstado)
        && std::none_of(w._destinos.begin(), w._destinos.end(),
                        [&](const auto &d) { return d->idDestino == *t.idSitioActual; }))
        return QStringLiteral("el lugar actual del traslado (sitio %1) no es ninguno de sus destinos.")
            .arg(*t.idSitioActual);
    return {};
}

void PasosSequencer::init(bool quiet)
{
    steps::Walk &w = m_walk;
    // A board rebuild while the screen is open would drop what waits for "next" (code 5 after the
    // wristband at the origin, a site without a code): only the open screen moves the walk on.
    if (quiet && m_pasos.isShown())
        return;
    auto *menu = shell::BoardShell::current();
    auto *gdm = service();

    m_pasos.panels().pnlNoCode()->hide();
    w._MedioTransporteChecked = w._OrigenChecked = w._PacienteChecked = false;
    w._PacienteDestinoInChecked = w._PacienteDestinoOutChecked = w._PacienteReturnChecked = false;
    w._PacienteEndChecked = w._DestinoChecked = w._RetornoChecked = false;
    w._isInPaciente = false;

    w._traslado = menu ? menu->trasladoEnCurso() : nullptr;
    if (!w._traslado || !gdm)
        return;
    w._paciente = gdm->getPacienteByCodigo(w._traslado->numeroAdmision);
    w._destinos = gdm->getTrasladosDestinosByIdTraslado(w._traslado->idTraslado);

    if (const QString missing = missingData(); !missing.isEmpty()) {
        w._queEscanear = steps::Step::None;
        if (missing != m_lastMissing)
            m_pasos.services().log.line(
                QStringLiteral("Transfer %1 cannot be walked: %2").arg(w._traslado->idTraslado).arg(missing));
        m_lastMissing = missing;
        if (quiet)
            return;
        // Back to the board with the transfer still in progress; a later refresh may bring the data.
        backToBoard();
        if (auto *dialogs = DialogManagement::Instance())
            dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::WARNING, QStringLiteral("Faltan datos"),
                                      QStringLiteral("No se puede continuar el traslado: ") + missing
                                          + QStringLiteral(" Vuelva a intentarlo en unos minutos."));
        return;
    }
    m_lastMissing.clear();

    SetDestinoInicial();
    if (w._paciente->tipoPaciente != codes::PacientePersona)
        w._traslado->idaYVuelta = false; // the next state write sends the cleared flag
    w._transporte
        = w._traslado->idMedioTransporte ? gdm->getMedioTransporteByID(*w._traslado->idMedioTransporte) : nullptr;
    w._accesoriosCuidados = gdm->getTrasladoAccesoriosCuidados(w._traslado->idTraslado);
    w._trasladosAccesoriosCuidados = gdm->getTrasladosAccesoriosCuidados(w._traslado->idTraslado);

    w._trasladosAccesoriosCuidadosChecked.clear();
    w._accesorioCuidadoIndex = -1;
    m_pasos.panels().txtMotivo()->setText(QString());
    w._origenNoCode = w._destinoNoCode = w._retornoNoCode = false;
    w._queEscanear = steps::Step::None;

    for (const auto &a : w._trasladosAccesoriosCuidados) {
        const auto accesorio = gdm->getAccesorioCuidadoByID(a->idAccesorioCuidado);
        w._trasladosAccesoriosCuidadosChecked.push_back(accesorio && accesorio->requiereVerificacion
                                                        && w._traslado->idEstado < codes::EstadoOrigenConfirmado);
    }
    // Without a means of transport there is neither its reading nor the wristband at the origin and the end.
    if (!w._traslado->idMedioTransporte) {
        w._MedioTransporteChecked = w._PacienteChecked = w._PacienteDestinoInChecked = true;
        w._PacienteDestinoOutChecked = w._PacienteEndChecked = true;
    }
    reglaAnonimo();
    m_pasos.detail().populateAll();

    const bool restored = restorePosition();
    if (const auto r = restored ? std::nullopt : resumeOf(w._traslado->idEstado)) {
        set(w._MedioTransporteChecked, r->transporte);
        set(w._OrigenChecked, r->origen);
        set(w._PacienteChecked, r->paciente);
        set(w._PacienteDestinoInChecked, r->pacienteIn);
        set(w._PacienteDestinoOutChecked, r->pacienteOut);
        set(w._PacienteReturnChecked, r->pacienteReturn);
        set(w._DestinoChecked, r->destino);
        set(w._RetornoChecked, r->retorno);
        set(w._PacienteEndChecked, r->pacienteEnd);
        if (r->clearOut)
            w._PacienteDestinoOutChecked = false;
    }
    if (!w._traslado->idaYVuelta)
        w._PacienteReturnChecked = w._RetornoChecked = true;
    if (!quiet) {
        if (menu)
            menu->setMenuActual(QStringLiteral("paso"));
        m_pasos.clock().start(w._traslado->idTraslado);
    }
    Continuar(quiet);
    if (restored && !quiet)
        showPendingConfirmation();
}

void PasosSequencer::SetDestinoInicial()
{
    steps::Walk &w = m_walk;
    auto *gdm = service();
    const Traslado &t = *w._traslado;
    auto site = [gdm](qint32 id) { return gdm->getSitiosByID(id); };
    qint32 target = 0;
    const auto n = w._destinos.size();
    if (!t.idSitioActual) {
        w._origen = site(t.idSitioOrigen);
        w._destino = n ? site(w._destinos.front()->idDestino) : nullptr;
        w._OrigenActual = t.idSitioOrigen;
        target = n ? w._destinos.front()->idDestino : 0;
    } else {
        bool matched = false;
        for (size_t i = 0; i < n; ++i) {
            const qint32 here = w._destinos[i]->idDestino;
            if (here != *t.idSitioActual)
                continue; // a later match overrides an earlier one
            matched = true;
            w._destino = site(here);
            target = here;
            const bool last = i + 1 == n;
            if (t.idEstado == codes::EstadoPacienteSalioDestino) {
                if (!last) {
                    w._origen = site(here);
                    w._OrigenActual = here;
                    w._destino = site(w._destinos[i + 1]->idDestino);
                    target = w._destinos[i + 1]->idDestino;
                } else if (n == 1) {
                    w._origen = site(t.idSitioOrigen);
                    w._OrigenActual = t.idSitioOrigen;
                } else {
                    w._origen = site(here);
                    w._OrigenActual = here;
                    w._PacienteDestinoInChecked = w._PacienteDestinoOutChecked = w._DestinoChecked = true;
                    if (t.idaYVuelta)
                        target = t.idSitioOrigen;
                }
            } else if (i == 0) {
                w._origen = site(t.idSitioOrigen);
                w._OrigenActual = t.idSitioOrigen;
            } else if (!last) {
                w._origen = site(w._destinos[i - 1]->idDestino);
                w._OrigenActual = w._destinos[i - 1]->idDestino;
            } else {
                w._origen = site(here);
                w._OrigenActual = here;
                if (t.idaYVuelta)
                    target = t.idSitioOrigen;
            }
        }
        // Back at the origin (a current site that is no destination): the panels show the way back
        // rather than the previous transfer's leg.
        if (!matched && n) {
            w._origen = site(w._destinos.back()->idDestino);
            w._destino = site(t.idSitioOrigen);
        }
    }
    reglaAnonimo();
    w._DestinoActual = target;
}
