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
    auto *gdm = service();
    const Traslado &t = *m_walk._traslado;
    if (!m_walk._paciente)
        return QStringLiteral("no se encontró el paciente %1.").arg(t.numeroAdmision.value_or(QString()));
    if (t.idMedioTransporte && !gdm->getMedioTransporteByID(*t.idMedioTransporte))
        return QStringLiteral("no se encontró el medio de transporte %1.").arg(*t.idMedioTransporte);
    if (!gdm->getSitiosByID(t.idSitioOrigen))
        return QStringLiteral("no se encontró el lugar de origen (sitio %1).").arg(t.idSitioOrigen);
    if (m_walk._destinos.empty())
        return QStringLiteral("el traslado no tiene destinos.");
    for (const auto &d : m_walk._destinos)
        if (!gdm->getSitiosByID(d->idDestino))
            return QStringLiteral("no se encontró el destino (sitio %1).").arg(d->idDestino);
    for (const auto &a : gdm->getTrasladosAccesoriosCuidados(t.idTraslado))
        if (!gdm->getAccesorioCuidadoByID(a->idAccesorioCuidado))
            return QStringLiteral("no se encontró el accesorio %1.").arg(a->idAccesorioCuidado);
    if (t.idSitioActual && legMatters(t.idEstado)
        && std::none_of(m_walk._destinos.begin(), m_walk._destinos.end(), [&](const auto &d) { return d->idDestino == *t.idSitioActual; }))
        return QStringLiteral("el lugar actual del traslado (sitio %1) no es ninguno de sus destinos.").arg(*t.idSitioActual);
    return {};
}

void PasosSequencer::init(bool quiet)
{
    // A board rebuild while the screen is open would drop what waits for "next" (code 5 after the
    // wristband at the origin, a site without a code): only the open screen moves the walk on.
    if (quiet && m_pasos.isShown())
        return;
    auto *menu = shell::BoardShell::current();
    auto *gdm = service();

    m_pasos.panels().pnlNoCode()->hide();
    m_walk._MedioTransporteChecked = m_walk._OrigenChecked = m_walk._PacienteChecked = false;
    m_walk._PacienteDestinoInChecked = m_walk._PacienteDestinoOutChecked = m_walk._PacienteReturnChecked = false;
    m_walk._PacienteEndChecked = m_walk._DestinoChecked = m_walk._RetornoChecked = false;
    m_walk._isInPaciente = false;

    m_walk._traslado = menu ? menu->trasladoEnCurso() : nullptr;
    if (!m_walk._traslado || !gdm)
        return;
    m_walk._paciente = gdm->getPacienteByCodigo(m_walk._traslado->numeroAdmision);
    m_walk._destinos = gdm->getTrasladosDestinosByIdTraslado(m_walk._traslado->idTraslado);

    if (const QString missing = missingData(); !missing.isEmpty()) {
        m_walk._queEscanear = steps::Step::None;
        if (missing != m_lastMissing)
            m_pasos.services().log.line(QStringLiteral("Transfer %1 cannot be walked: %2").arg(m_walk._traslado->idTraslado).arg(missing));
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
    if (m_walk._paciente->tipoPaciente != codes::PacientePersona)
        m_walk._traslado->idaYVuelta = false; // the next state write sends the cleared flag
    m_walk._transporte = m_walk._traslado->idMedioTransporte ? gdm->getMedioTransporteByID(*m_walk._traslado->idMedioTransporte) : nullptr;
    m_walk._accesoriosCuidados = gdm->getTrasladoAccesoriosCuidados(m_walk._traslado->idTraslado);
    m_walk._trasladosAccesoriosCuidados = gdm->getTrasladosAccesoriosCuidados(m_walk._traslado->idTraslado);

    m_walk._trasladosAccesoriosCuidadosChecked.clear();
    m_walk._accesorioCuidadoIndex = -1;
    m_pasos.panels().txtMotivo()->setText(QString());
    m_walk._origenNoCode = m_walk._destinoNoCode = m_walk._retornoNoCode = false;
    m_walk._queEscanear = steps::Step::None;

    for (const auto &a : m_walk._trasladosAccesoriosCuidados) {
        const auto accesorio = gdm->getAccesorioCuidadoByID(a->idAccesorioCuidado);
        m_walk._trasladosAccesoriosCuidadosChecked.push_back(accesorio && accesorio->requiereVerificacion
                                                       && m_walk._traslado->idEstado < codes::EstadoOrigenConfirmado);
    }
    // Without a means of transport there is neither its reading nor the wristband at the origin and the end.
    if (!m_walk._traslado->idMedioTransporte) {
        m_walk._MedioTransporteChecked = m_walk._PacienteChecked = m_walk._PacienteDestinoInChecked = true;
        m_walk._PacienteDestinoOutChecked = m_walk._PacienteEndChecked = true;
    }
    reglaAnonimo();
    m_pasos.detail().populateAll();

    const bool restored = restorePosition();
    if (const auto r = restored ? std::nullopt : resumeOf(m_walk._traslado->idEstado)) {
        set(m_walk._MedioTransporteChecked, r->transporte);
        set(m_walk._OrigenChecked, r->origen);
        set(m_walk._PacienteChecked, r->paciente);
        set(m_walk._PacienteDestinoInChecked, r->pacienteIn);
        set(m_walk._PacienteDestinoOutChecked, r->pacienteOut);
        set(m_walk._PacienteReturnChecked, r->pacienteReturn);
        set(m_walk._DestinoChecked, r->destino);
        set(m_walk._RetornoChecked, r->retorno);
        set(m_walk._PacienteEndChecked, r->pacienteEnd);
        if (r->clearOut)
            m_walk._PacienteDestinoOutChecked = false;
    }
    if (!m_walk._traslado->idaYVuelta)
        m_walk._PacienteReturnChecked = m_walk._RetornoChecked = true;
    if (!quiet) {
        if (menu)
            menu->setMenuActual(QStringLiteral("paso"));
        m_pasos.clock().start(m_walk._traslado->idTraslado);
    }
    Continuar(quiet);
    if (restored && !quiet)
        showPendingConfirmation();
}

void PasosSequencer::SetDestinoInicial()
{
    auto *gdm = service();
    const Traslado &t = *m_walk._traslado;
    auto site = [gdm](qint32 id) { return gdm->getSitiosByID(id); };
    qint32 target = 0;
    const auto n = m_walk._destinos.size();
    if (!t.idSitioActual) {
        m_walk._origen = site(t.idSitioOrigen);
        m_walk._destino = n ? site(m_walk._destinos.front()->idDestino) : nullptr;
        m_walk._OrigenActual = t.idSitioOrigen;
        target = n ? m_walk._destinos.front()->idDestino : 0;
    } else {
        bool matched = false;
        for (size_t i = 0; i < n; ++i) {
            const qint32 here = m_walk._destinos[i]->idDestino;
            if (here != *t.idSitioActual)
                continue; // a later match overrides an earlier one
            matched = true;
            m_walk._destino = site(here);
            target = here;
            const bool last = i + 1 == n;
            if (t.idEstado == codes::EstadoPacienteSalioDestino) {
                if (!last) {
                    m_walk._origen = site(here);
                    m_walk._OrigenActual = here;
                    m_walk._destino = site(m_walk._destinos[i + 1]->idDestino);
                    target = m_walk._destinos[i + 1]->idDestino;
                } else if (n == 1) {
                    m_walk._origen = site(t.idSitioOrigen);
                    m_walk._OrigenActual = t.idSitioOrigen;
                } else {
                    m_walk._origen = site(here);
                    m_walk._OrigenActual = here;
                    m_walk._PacienteDestinoInChecked = m_walk._PacienteDestinoOutChecked = m_walk._DestinoChecked = true;
                    if (t.idaYVuelta)
                        target = t.idSitioOrigen;
                }
            } else if (i == 0) {
                m_walk._origen = site(t.idSitioOrigen);
                m_walk._OrigenActual = t.idSitioOrigen;
            } else if (!last) {
                m_walk._origen = site(m_walk._destinos[i - 1]->idDestino);
                m_walk._OrigenActual = m_walk._destinos[i - 1]->idDestino;
            } else {
                m_walk._origen = site(here);
                m_walk._OrigenActual = here;
                if (t.idaYVuelta)
                    target = t.idSitioOrigen;
            }
        }
        // Back at the origin (a current site that is no destination): the panels show the way back
        // rather than the previous transfer's leg.
        if (!matched && n) {
            m_walk._origen = site(m_walk._destinos.back()->idDestino);
            m_walk._destino = site(t.idSitioOrigen);
        }
    }
    reglaAnonimo();
    m_walk._DestinoActual = target;
}
