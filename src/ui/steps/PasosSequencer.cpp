// The sequencer: which step comes next, its texts and highlights, the confirmations and the legs.
#include "ui/steps/PasosManagement.h"
#include "ui/steps/StepNames.h"
#include "ui/transfer/TrasladoTexts.h"
#include "ui/steps/TransferClock.h"

#include "data/GenericDataManagement.h"
#include "records/Codes.h"
#include "ui/shell/BoardShell.h"
#include "ui/kit/Button.h"
#include "ui/kit/Image.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"

namespace {

using namespace records;

// The texts of each step: the board's header, then the step panel's four labels (the element,
// the fourth, comes from the records).
struct StepText {
    QStringView paso;
    bool conCodigo;
    QStringView header, accion, lea, titulo;
};

constexpr StepText kTexts[] = {
    {u"MedioTransporte", true, u"BUSCAR MEDIO DE TRANSPORTE", u"BUSQUE EL MEDIO DE TRANSPORTE", u"Y LEA SU CODIGO",
     u"MEDIO DE TRANSPORTE"},
    {u"AccesorioCuidado", true, u"BUSCAR ACCESORIO", u"BUSQUE EL ACCESORIO INDICADO", u"Y LEA SU CODIGO", u"ACCESORIO"},
    {u"Origen", true, u"IR AL ORIGEN", u"IR AL ORIGEN", u"Y LEER EL CODIGO DEL LUGAR", u"ORIGEN"},
    {u"Origen", false, u"IR AL ORIGEN", u"IR AL ORIGEN", u"", u"ORIGEN"},
    {u"Paciente", true, u"LEER PULSERA DE PACIENTE", u"VERIFIQUE EL PACIENTE", u"LEYENDO EL CODIGO DE SU PULSERA",
     u"PACIENTE"},
    {u"PacienteDestinoIn", true, u"LEER PULSERA DE PACIENTE", u"PACIENTE INGRESA A DESTINO",
     u"LEA EL CODIGO ANTES DE INGRESAR", u"PACIENTE"},
    {u"PacienteDestinoOut", true, u"LEER PULSERA DE PACIENTE", u"ESPERE AL PACIENTE", u"LEA LA PULSERA CUANDO SALGA",
     u"PACIENTE"},
    {u"Destino", true, u"IR A DESTINO", u"IR AL DESTINO", u"Y LEA EL CODIGO DEL LUGAR", u"DESTINO"},
    {u"Destino", false, u"IR A DESTINO", u"IR AL DESTINO", u"", u"DESTINO"},
    {u"PacienteReturn", true, u"LEER PULSERA DE PACIENTE", u"ESPERE AL PACIENTE", u"LEA EL CODIGO DE SU PULSERA AL SALIR",
     u"PACIENTE"},
    {u"Retorno", true, u"REGRESAR A ORIGEN", u"RETORNE AL ORIGEN...", u"REGRESE Y LEA EL CODIGO DEL LUGAR", u"ORIGEN"},
    {u"Retorno", false, u"REGRESAR A ORIGEN", u"POR FAVOR", u"REGRESE AL ORIGEN", u"ORIGEN"},
    {u"PacienteEnd", true, u"TERMINAR TRASLADO", u"TERMINE EL TRASLADO", u"ESCANEE LA PULSERA DEL PACIENTE", u"PACIENTE"},
};

const StepText *textsOf(const QString &paso, bool conCodigo)
{
    for (const StepText &t : kTexts)
        if (t.paso == paso && t.conCodigo == conCodigo)
            return &t;
    return nullptr;
}

bool isPatientStep(const QString &paso)
{
    return paso.startsWith(u"Paciente");
}

} // namespace

// Which sections of the four step panels stand out on each step.
struct PasosManagement::Highlights {
    bool transporte = false, accesorios = false, origen = false, destino = false, paciente = false;

    static Highlights of(const QString &paso)
    {
        Highlights h;
        h.transporte = paso == u"MedioTransporte";
        h.accesorios = paso == u"AccesorioCuidado";
        h.origen = paso == u"Origen" || paso == u"Retorno" || paso == u"Paciente";
        h.destino = paso == u"Destino" || paso == u"PacienteDestinoIn" || paso == u"PacienteDestinoOut"
                    || paso == u"PacienteReturn";
        h.paciente = isPatientStep(paso);
        return h;
    }
};

void PasosManagement::reglaAnonimo()
{
    if (_paciente && _paciente->tipoPaciente == codes::PacienteAnonimo) {
        _PacienteChecked = true;
        _PacienteDestinoInChecked = true;
        _PacienteDestinoOutChecked = true;
        _PacienteEndChecked = true;
    }
}

bool PasosManagement::sitioConCodigo(qint32 idSitio, bool origen) const
{
    if (origen && !(_paciente && _paciente->tipoPaciente == codes::PacienteObjeto))
        return false;
    auto *gdm = service();
    const auto sitio = gdm ? gdm->getSitiosByID(idSitio) : nullptr;
    return sitio && sitio->requiereValidacion && !sitio->codigo.value_or(QString()).trimmed().isEmpty();
}

void PasosManagement::Continuar(bool quiet)
{
    auto *menu = shell::BoardShell::current();
    if (!quiet) {
        if (menu)
            menu->setMenuActual(QStringLiteral("paso"));
        pnlPaso->show();
    }
    reglaAnonimo();
    auto *gdm = service();
    if (!_traslado || !gdm)
        return;

    if (!_MedioTransporteChecked) {
        const auto medio = _traslado->idMedioTransporte ? gdm->getMedioTransporteByID(*_traslado->idMedioTransporte) : nullptr;
        if (medio && medio->requiereValidacion && !medio->codigo.value_or(QString()).trimmed().isEmpty()) {
            showStep(QStringLiteral("MedioTransporte"));
            return;
        }
        _MedioTransporteChecked = true;
    }
    for (size_t i = 0; i < _trasladosAccesoriosCuidadosChecked.size() && i < _trasladosAccesoriosCuidados.size(); ++i) {
        if (!_trasladosAccesoriosCuidadosChecked[i])
            continue;
        const auto accesorio = gdm->getAccesorioCuidadoByID(_trasladosAccesoriosCuidados[i]->idAccesorioCuidado);
        if (accesorio && !accesorio->codigo.value_or(QString()).trimmed().isEmpty()) {
            _accesorioCuidadoIndex = qint32(i);
            showStep(QStringLiteral("AccesorioCuidado"));
            return;
        }
    }
    _accesorioCuidadoIndex = -1;
    if (!_OrigenChecked) {
        showStep(QStringLiteral("Origen"), sitioConCodigo(_OrigenActual, true));
        return;
    }
    if (!_PacienteChecked) {
        showStep(QStringLiteral("Paciente"));
        return;
    }
    if (!_PacienteDestinoInChecked) {
        showStep(QStringLiteral("PacienteDestinoIn"));
        return;
    }
    if (!_PacienteDestinoOutChecked) {
        showStep(QStringLiteral("PacienteDestinoOut"));
        return;
    }
    if (!_DestinoChecked) {
        populateAll();
        showStep(QStringLiteral("Destino"), sitioConCodigo(_DestinoActual, false));
        return;
    }
    if (_traslado->idaYVuelta && !_PacienteReturnChecked) {
        showStep(QStringLiteral("PacienteReturn"));
        return;
    }
    if (!_RetornoChecked) {
        showStep(QStringLiteral("Retorno"), sitioConCodigo(_traslado->idSitioOrigen, false));
        _DestinoActual = _traslado->idSitioOrigen;
        populateAll();
        return;
    }
    _queEscanear = QStringLiteral("PacienteEnd");
    if (_PacienteEndChecked)
        onTrasladoFinalizado();
    else
        showStep(QStringLiteral("PacienteEnd"));
}

QString PasosManagement::stepElement(const QString &paso, bool conCodigo) const
{
    auto *gdm = service();
    if (paso == u"MedioTransporte") {
        const auto medio = gdm && _traslado->idMedioTransporte ? gdm->getMedioTransporteByID(*_traslado->idMedioTransporte) : nullptr;
        return medio ? transfer::upperTrim(medio->nombre) : QString();
    }
    if (paso == u"AccesorioCuidado")
        return _accesoriosCuidados.value(_accesorioCuidadoIndex).toUpper();
    if (paso == u"Origen")
        return nombreSitio(conCodigo ? _OrigenActual : _traslado->idSitioOrigen);
    if (paso == u"Destino")
        return nombreSitio(_DestinoActual);
    if (paso == u"Retorno")
        return nombreSitio(_traslado->idSitioOrigen);
    // The patient's name, looked up again by the transfer's admission number.
    const auto paciente = gdm ? gdm->getPacienteByCodigo(_traslado->numeroAdmision) : nullptr;
    return paciente ? steps::nombrePaciente(*paciente) : QString();
}

void PasosManagement::showStep(const QString &paso, bool conCodigo)
{
    _queEscanear = paso;
    const StepText *t = textsOf(paso, conCodigo);
    if (auto *menu = shell::BoardShell::current())
        menu->setEstadoTraslado(t->header.toString());
    lblAccion->setText(t->accion.toString());
    lblLea->setText(t->lea.toString());
    lblTitleElemento->setText(t->titulo.toString());
    lblElemento->setText(stepElement(paso, conCodigo));
    highlight(Highlights::of(paso));
    if (conCodigo) {
        btnProximo->setInteractable(false);
        pnlNoCode->hide();
    } else {
        pnlNoCode->show();
        (paso == u"Origen" ? _origenNoCode : paso == u"Destino" ? _destinoNoCode : _retornoNoCode) = true;
        btnProximo->setInteractable(true);
    }
    // Nothing to read at a site without a code: "next" confirms it.
    setReadingButtons(conCodigo);
}

void PasosManagement::setReadingButtons(bool on)
{
    btnLeer->setInteractable(on);
    btnNoLectura->setInteractable(on);
}

void PasosManagement::highlight(const Highlights &h)
{
    // The detail panel's tag names its section the step is about, so the layout can bring it into view.
    const QString section = h.transporte ? QStringLiteral("pnlMedioTransporte")
                            : h.accesorios ? QStringLiteral("pnlAccesoriosCuidados")
                            : h.destino    ? QStringLiteral("pnlDestino")
                            : h.origen     ? QStringLiteral("pnlOrigen")
                                           : QStringLiteral("lblPaciente");
    for (kit::Panel *panel : {pnlPaso, pnlCancelar, pnlFinalizadoCancelado, pnlNoLectura}) {
        if (kit::Element *traslado = panel->find(u"Traslado"))
            traslado->setTag(section);
        setMedioTransporte(panel, h.transporte);
        setCuidadosAccesorios(panel, h.accesorios);
        setOrigen(panel, h.origen);
        setDestino(panel, h.destino);
        setPaciente(panel, h.paciente);
    }
}

void PasosManagement::populateAll()
{
    for (kit::Panel *panel : {pnlPaso, pnlCancelar, pnlFinalizadoCancelado, pnlNoLectura})
        populateTraslado(panel);
}

void PasosManagement::writeEstado(qint32 idEstado)
{
    _traslado->idEstado = idEstado;
    if (auto *gdm = service())
        gdm->updateTraslado(*_traslado);
    if (codes::isCompletedState(idEstado))
        savePosition(); // a walk that ended leaves no position behind
}

void PasosManagement::refreshLeg()
{
    auto *gdm = service();
    _origen = gdm ? gdm->getSitiosByID(_OrigenActual) : nullptr;
    _destino = gdm ? gdm->getSitiosByID(_DestinoActual) : nullptr;
}

int PasosManagement::SetDestino()
{
    int result = -1;
    if (!_traslado->idSitioActual && !_destinos.empty()) {
        _DestinoActual = _destinos.front()->idDestino;
        _OrigenActual = _traslado->idSitioOrigen;
        _PacienteDestinoInChecked = _PacienteDestinoOutChecked = true;
        result = 0;
    } else {
        auto at = _traslado->idSitioActual
                      ? std::find_if(_destinos.begin(), _destinos.end(),
                                     [&](const auto &d) { return d->idDestino == *_traslado->idSitioActual; })
                      : _destinos.end();
        if (at == _destinos.end()) {
            _DestinoActual = 0;
        } else if (at + 1 != _destinos.end()) {
            _OrigenActual = (*at)->idDestino;
            _DestinoActual = (*(at + 1))->idDestino;
            _PacienteDestinoInChecked = _PacienteDestinoOutChecked = false;
            result = int(at - _destinos.begin()) + 1;
        } else {
            _DestinoActual = (*at)->idDestino; // the site where the bearer stands
            _OrigenActual = _traslado->idSitioOrigen;
            _DestinoChecked = _PacienteDestinoInChecked = _PacienteDestinoOutChecked = true;
        }
    }
    reglaAnonimo();
    return result;
}

// After a destination read or skipped: a destination that follows asks for the patient entering
// and leaving this one first; at the last, a round trip asks for them and the way back.
void PasosManagement::destinationFlags(int siguiente)
{
    if (siguiente == -1) {
        if (_traslado->idaYVuelta)
            _PacienteReturnChecked = _PacienteDestinoInChecked = _PacienteDestinoOutChecked = false;
        else
            _PacienteDestinoInChecked = _PacienteDestinoOutChecked = true;
        _DestinoChecked = true;
    } else {
        _PacienteDestinoInChecked = _PacienteDestinoOutChecked = false;
    }
    reglaAnonimo();
}

std::optional<PasosManagement::Confirmation> PasosManagement::confirmar()
{
    const QString paso = _queEscanear;
    if (!_traslado)
        return std::nullopt;
    Confirmation c;
    if (paso == u"MedioTransporte") {
        c = {QStringLiteral("MEDIO DE TRANSPORTE"), stepElement(paso, true)};
        _MedioTransporteChecked = true;
    } else if (paso == u"AccesorioCuidado") {
        c = {QStringLiteral("ACCESORIO Y/O CUIDADO"), nombreAccesorio()};
        if (_accesorioCuidadoIndex >= 0 && size_t(_accesorioCuidadoIndex) < _trasladosAccesoriosCuidadosChecked.size())
            _trasladosAccesoriosCuidadosChecked[size_t(_accesorioCuidadoIndex)] = false;
    } else if (paso == u"Origen") {
        c = {QStringLiteral("ORIGEN"), nombreSitio(_traslado->idSitioOrigen)};
        writeEstado(codes::EstadoOrigenConfirmado);
        _OrigenChecked = true;
    } else if (paso == u"Paciente") {
        c = {QStringLiteral("PACIENTE"), nombrePaciente()};
        _PacienteChecked = _isInPaciente = true;
        writeEstado(codes::EstadoPacienteConfirmado);
        _PacienteDestinoInChecked = _PacienteDestinoOutChecked = true;
    } else if (paso == u"Destino") {
        populateAll();
        c = {QStringLiteral("DESTINO"), nombreSitio(_DestinoActual)}; // the destination just reached
        _traslado->idSitioActual = _DestinoActual;
        writeEstado(codes::EstadoDestinoConfirmado);
        const int siguiente = SetDestino();
        refreshLeg();
        destinationFlags(siguiente);
    } else if (paso == u"PacienteDestinoIn") {
        c = {QStringLiteral("PACIENTE"), nombrePaciente()};
        _PacienteDestinoInChecked = true;
        writeEstado(codes::EstadoPacienteEntroDestino);
    } else if (paso == u"PacienteDestinoOut") {
        c = {QStringLiteral("PACIENTE"), nombrePaciente()};
        _PacienteDestinoOutChecked = true;
        writeEstado(codes::EstadoPacienteSalioDestino);
        SetDestino();
        refreshLeg();
        _PacienteDestinoInChecked = _PacienteDestinoOutChecked = true;
        if (_traslado->idaYVuelta) {
            _PacienteReturnChecked = true;
            _RetornoChecked = false;
        }
    } else if (paso == u"PacienteReturn") {
        c = {QStringLiteral("PACIENTE"), nombrePaciente()};
        writeEstado(codes::EstadoPacienteRetorno);
        _PacienteReturnChecked = true;
    } else if (paso == u"Retorno") {
        c = {QStringLiteral("RETORNO"), nombreSitio(_traslado->idSitioOrigen)};
        writeEstado(codes::EstadoRetornoConfirmado);
        _RetornoChecked = true;
    } else if (paso == u"PacienteEnd") {
        c = {QStringLiteral("PACIENTE"), nombrePaciente()};
        writeEstado(codes::EstadoPacienteFinal);
        _PacienteEndChecked = true;
    } else {
        return std::nullopt;
    }
    btnProximo->setInteractable(true);
    savePosition(); // with the write it made, in the same turn
    return c;
}

void PasosManagement::showConfirmation(kit::Panel *panel, const Confirmation &c)
{
    if (auto *title = panel->get<kit::Label>(u"pnlElementos/imgTitle/Title"))
        title->setText(c.title);
    if (auto *element = panel->get<kit::Label>(u"pnlElementos/lblElemento"))
        element->setText(c.element);
    panel->show();
    setReadingButtons(false); // the step is confirmed: only "next" goes on
}

void PasosManagement::btnProximoClick()
{
    // A site without a code, or the patient just confirmed, is written as "next" confirms it.
    if ((_origenNoCode || _destinoNoCode || _retornoNoCode || _isInPaciente) && !data::GenericDataManagement::canStoreChange())
        return; // the step stays as it is; "next" tries again
    pnlLecturaCorrecta->hide();
    pnlLecturaSalteada->hide();
    pnlNoCode->hide();
    if (!_traslado)
        return;
    if (_origenNoCode) {
        writeEstado(codes::EstadoOrigenConfirmado);
        _origenNoCode = false;
        _OrigenChecked = true;
    }
    if (_destinoNoCode) {
        _traslado->idSitioActual = _DestinoActual;
        writeEstado(codes::EstadoDestinoConfirmado);
        _destinoNoCode = false;
        SetDestino();
        refreshLeg();
        populateAll();
    }
    if (_retornoNoCode) {
        writeEstado(codes::EstadoRetornoConfirmado);
        _retornoNoCode = false;
        _RetornoChecked = true;
    }
    if (_isInPaciente) {
        writeEstado(codes::EstadoEnCamino);
        _isInPaciente = false;
    }
    Continuar(false);
    savePosition();
}

void PasosManagement::backToBoard()
{
    m_clock->stop();
    if (auto *menu = shell::BoardShell::current()) {
        menu->clearTrasladoEnCurso(); // and rebuilds the cards
        menu->StartRefresh();
        menu->setMenuActual(QStringLiteral("menu"));
    }
}

void PasosManagement::btnVolverClick()
{
    for (kit::Panel *panel : {pnlPaso, pnlLecturaCorrecta, pnlLecturaSalteada, pnlDemorar, pnlDemorado})
        panel->hide();
    btnProximo->setInteractable(true);
    backToBoard();
}
