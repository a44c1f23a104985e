// The start of the step screen: the whole walk rebuilt from the transfer record and its state code.
#include "ui/steps/PasosManagement.h"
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
QString PasosManagement::missingData() const
{
    auto *gdm = service();
    const Traslado &t = *_traslado;
    if (!_paciente)
        return QStringLiteral("no se encontró el paciente %1.").arg(t.numeroAdmision.value_or(QString()));
    if (t.idMedioTransporte && !gdm->getMedioTransporteByID(*t.idMedioTransporte))
        return QStringLiteral("no se encontró el medio de transporte %1.").arg(*t.idMedioTransporte);
    if (!gdm->getSitiosByID(t.idSitioOrigen))
        return QStringLiteral("no se encontró el lugar de origen (sitio %1).").arg(t.idSitioOrigen);
    if (_destinos.empty())
        return QStringLiteral("el traslado no tiene destinos.");
    for (const auto &d : _destinos)
        if (!gdm->getSitiosByID(d->idDestino))
            return QStringLiteral("no se encontró el destino (sitio %1).").arg(d->idDestino);
    for (const auto &a : gdm->getTrasladosAccesoriosCuidados(t.idTraslado))
        if (!gdm->getAccesorioCuidadoByID(a->idAccesorioCuidado))
            return QStringLiteral("no se encontró el accesorio %1.").arg(a->idAccesorioCuidado);
    if (t.idSitioActual && legMatters(t.idEstado)
        && std::none_of(_destinos.begin(), _destinos.end(), [&](const auto &d) { return d->idDestino == *t.idSitioActual; }))
        return QStringLiteral("el lugar actual del traslado (sitio %1) no es ninguno de sus destinos.").arg(*t.idSitioActual);
    return {};
}

void PasosManagement::init(bool quiet)
{
    // A board rebuild while the screen is open would drop what waits for "next" (code 5 after the
    // wristband at the origin, a site without a code): only the open screen moves the walk on.
    if (quiet && isShown())
        return;
    auto *menu = shell::BoardShell::current();
    auto *gdm = service();

    pnlNoCode->hide();
    _MedioTransporteChecked = _OrigenChecked = _PacienteChecked = false;
    _PacienteDestinoInChecked = _PacienteDestinoOutChecked = _PacienteReturnChecked = false;
    _PacienteEndChecked = _DestinoChecked = _RetornoChecked = false;
    _isInPaciente = false;

    _traslado = menu ? menu->trasladoEnCurso() : nullptr;
    if (!_traslado || !gdm)
        return;
    _paciente = gdm->getPacienteByCodigo(_traslado->numeroAdmision);
    _destinos = gdm->getTrasladosDestinosByIdTraslado(_traslado->idTraslado);

    if (const QString missing = missingData(); !missing.isEmpty()) {
        _queEscanear.clear();
        if (missing != m_lastMissing)
            m_services.log.line(QStringLiteral("Transfer %1 cannot be walked: %2").arg(_traslado->idTraslado).arg(missing));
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
    if (_paciente->tipoPaciente != codes::PacientePersona)
        _traslado->idaYVuelta = false; // the next state write sends the cleared flag
    _transporte = _traslado->idMedioTransporte ? gdm->getMedioTransporteByID(*_traslado->idMedioTransporte) : nullptr;
    _accesoriosCuidados = gdm->getTrasladoAccesoriosCuidados(_traslado->idTraslado);
    _trasladosAccesoriosCuidados = gdm->getTrasladosAccesoriosCuidados(_traslado->idTraslado);

    _trasladosAccesoriosCuidadosChecked.clear();
    _accesorioCuidadoIndex = -1;
    txtMotivo->setText(QString());
    _origenNoCode = _destinoNoCode = _retornoNoCode = false;
    _queEscanear.clear();

    for (const auto &a : _trasladosAccesoriosCuidados) {
        const auto accesorio = gdm->getAccesorioCuidadoByID(a->idAccesorioCuidado);
        _trasladosAccesoriosCuidadosChecked.push_back(accesorio && accesorio->requiereVerificacion
                                                       && _traslado->idEstado < codes::EstadoOrigenConfirmado);
    }
    // Without a means of transport there is neither its reading nor the wristband at the origin and the end.
    if (!_traslado->idMedioTransporte) {
        _MedioTransporteChecked = _PacienteChecked = _PacienteDestinoInChecked = true;
        _PacienteDestinoOutChecked = _PacienteEndChecked = true;
    }
    reglaAnonimo();
    for (kit::Panel *panel : {pnlPaso, pnlCancelar, pnlFinalizadoCancelado, pnlNoLectura})
        populateTraslado(panel);

    const bool restored = restorePosition();
    if (const auto r = restored ? std::nullopt : resumeOf(_traslado->idEstado)) {
        set(_MedioTransporteChecked, r->transporte);
        set(_OrigenChecked, r->origen);
        set(_PacienteChecked, r->paciente);
        set(_PacienteDestinoInChecked, r->pacienteIn);
        set(_PacienteDestinoOutChecked, r->pacienteOut);
        set(_PacienteReturnChecked, r->pacienteReturn);
        set(_DestinoChecked, r->destino);
        set(_RetornoChecked, r->retorno);
        set(_PacienteEndChecked, r->pacienteEnd);
        if (r->clearOut)
            _PacienteDestinoOutChecked = false;
    }
    if (!_traslado->idaYVuelta)
        _PacienteReturnChecked = _RetornoChecked = true;
    if (!quiet) {
        if (menu)
            menu->setMenuActual(QStringLiteral("paso"));
        m_clock->start(_traslado->idTraslado);
    }
    Continuar(quiet);
    if (restored && !quiet)
        showPendingConfirmation();
}

void PasosManagement::SetDestinoInicial()
{
    auto *gdm = service();
    const Traslado &t = *_traslado;
    auto site = [gdm](qint32 id) { return gdm->getSitiosByID(id); };
    qint32 target = 0;
    const auto n = _destinos.size();
    if (!t.idSitioActual) {
        _origen = site(t.idSitioOrigen);
        _destino = n ? site(_destinos.front()->idDestino) : nullptr;
        _OrigenActual = t.idSitioOrigen;
        target = n ? _destinos.front()->idDestino : 0;
    } else {
        bool matched = false;
        for (size_t i = 0; i < n; ++i) {
            const qint32 here = _destinos[i]->idDestino;
            if (here != *t.idSitioActual)
                continue; // a later match overrides an earlier one
            matched = true;
            _destino = site(here);
            target = here;
            const bool last = i + 1 == n;
            if (t.idEstado == codes::EstadoPacienteSalioDestino) {
                if (!last) {
                    _origen = site(here);
                    _OrigenActual = here;
                    _destino = site(_destinos[i + 1]->idDestino);
                    target = _destinos[i + 1]->idDestino;
                } else if (n == 1) {
                    _origen = site(t.idSitioOrigen);
                    _OrigenActual = t.idSitioOrigen;
                } else {
                    _origen = site(here);
                    _OrigenActual = here;
                    _PacienteDestinoInChecked = _PacienteDestinoOutChecked = _DestinoChecked = true;
                    if (t.idaYVuelta)
                        target = t.idSitioOrigen;
                }
            } else if (i == 0) {
                _origen = site(t.idSitioOrigen);
                _OrigenActual = t.idSitioOrigen;
            } else if (!last) {
                _origen = site(_destinos[i - 1]->idDestino);
                _OrigenActual = _destinos[i - 1]->idDestino;
            } else {
                _origen = site(here);
                _OrigenActual = here;
                if (t.idaYVuelta)
                    target = t.idSitioOrigen;
            }
        }
        // Back at the origin (a current site that is no destination): the panels show the way back
        // rather than the previous transfer's leg.
        if (!matched && n) {
            _origen = site(_destinos.back()->idDestino);
            _destino = site(t.idSitioOrigen);
        }
    }
    reglaAnonimo();
    _DestinoActual = target;
}
