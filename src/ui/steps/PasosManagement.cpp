#include "ui/steps/PasosManagement.h"

#include "ui/steps/StepNames.h"
#include "ui/transfer/TrasladoTexts.h"
#include "ui/steps/TransferClock.h"

#include "data/GenericDataManagement.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "records/Codes.h"
#include "ui/kit/Button.h"
#include "ui/kit/Panel.h"
#include "ui/kit/Registry.h"
#include "ui/shell/BoardShell.h"
#include "ui/shell/MenuBack.h"
#include "ui/shell/Scanner.h"

PasosManagement::PasosManagement(platform::Services &services, kit::Registry &registry, store::Storage *storage)
    : m_services(services), m_registry(registry),
      m_root(std::make_unique<kit::Panel>(QStringLiteral("PasosManagement")))
{
    build();
    m_clock = std::make_unique<TransferClock>(services, storage, *lblTiempo);
    m_registry.registerRoot(*m_root);
    // The title button goes back from the step screen's menus.
    auto back = [this](const char *menu, std::function<void()> action) {
        m_backs.push_back(std::make_unique<shell::MenuBack>(QString::fromLatin1(menu), shell::MenuBack::Place::Walk,
                                                            std::move(action)));
    };
    back("paso", [this] {
        btnVolverClick();
        if (auto *board = shell::BoardShell::current())
            board->setMenuActual(QStringLiteral("menu"));
    });
    back("cancelar", [this] { btnVolverCancelarClick(); });
    back("demorar", [this] { btnVolverClick(); });
    back("terminar", [this] { btnTerminar(); });
    back("sincodigo", [this] { btnVolverNoLectura(); });
}

PasosManagement::~PasosManagement() = default;

data::GenericDataManagement *PasosManagement::service() const
{
    return data::GenericDataManagement::Instance();
}

records::DateTime PasosManagement::now() const
{
    return records::DateTime::fromQDateTime(m_services.clock.now(), records::DateTime::Kind::Local);
}

QString PasosManagement::nombrePaciente() const
{
    return _paciente ? steps::nombrePaciente(*_paciente) : QString();
}

QString PasosManagement::nombreSitio(qint32 idSitio) const
{
    auto *gdm = service();
    const auto sitio = gdm ? gdm->getSitiosByID(idSitio) : nullptr;
    return sitio ? transfer::upperTrim(sitio->nombre) : QString();
}

records::Ref<records::AccesorioCuidado> PasosManagement::accesorioActual() const
{
    auto *gdm = service();
    if (!gdm || _accesorioCuidadoIndex < 0 || size_t(_accesorioCuidadoIndex) >= _trasladosAccesoriosCuidados.size())
        return nullptr;
    return gdm->getAccesorioCuidadoByID(_trasladosAccesoriosCuidados[size_t(_accesorioCuidadoIndex)]->idAccesorioCuidado);
}

QString PasosManagement::nombreAccesorio() const
{
    const auto accesorio = accesorioActual();
    return accesorio ? transfer::upperTrim(accesorio->nombre) : QString();
}

QString PasosManagement::apellido() const
{
    auto *gdm = service();
    const auto paciente = gdm && _traslado ? gdm->getPacienteByCodigo(_traslado->numeroAdmision) : nullptr;
    return paciente ? paciente->apellido.value_or(QString()) : QString();
}

void PasosManagement::recordObservation(qint32 kind, const QString &text)
{
    auto *gdm = service();
    auto *login = data::LoginCalls::current();
    const auto user = login ? login->getLogin() : nullptr;
    if (!gdm || !_traslado)
        return;
    records::TrasladoObservacion observacion;
    observacion.idTraslado = _traslado->idTraslado;
    observacion.observacion = text;
    observacion.idUsuario = user ? user->idUsuario : 0;
    observacion.fechaHora = observacion.fechaModificacion = now();
    observacion.idTipoObservacion = kind;
    gdm->insertObservacion(observacion);
}

void PasosManagement::recordEvent(const QString &evento, const QString &observacion)
{
    auto *gdm = service();
    auto *login = data::LoginCalls::current();
    const auto user = login ? login->getLogin() : nullptr;
    if (!gdm || !user) {
        m_services.log.line(QStringLiteral("Bearer event %1 not recorded: nobody is logged in").arg(evento));
        return;
    }
    records::UsuarioCamilleroObservacion event;
    event.idUsuario = user->idUsuario;
    event.fechaHora = now();
    event.evento = evento;
    event.observacion = observacion;
    gdm->insertUsuarioObservacion(event);
}

bool PasosManagement::isShown() const
{
    if (!m_root->shown())
        return true; // the scanner opened from the step screen stands in for it
    for (const kit::Panel *panel : {pnlPaso, pnlLecturaCorrecta, pnlLecturaSalteada, pnlDemorar, pnlDemorado,
                                    pnlCancelar, pnlFinalizadoCancelado, pnlNoLectura})
        if (panel->shown())
            return true;
    return false;
}

void PasosManagement::closeWalk()
{
    const qint32 id = _traslado ? _traslado->idTraslado : 0;
    closeAll();
    if (id)
        m_clock->forget(id);
}

void PasosManagement::showNuevoTraslado()
{
    btnNuevoTraslado->show();
}

void PasosManagement::btnNuevoTrasladoClick()
{
    btnNuevoTraslado->hide();
}

void PasosManagement::closeAll()
{
    if (auto *scan = shell::Scanner::current())
        scan->closeAll();
    for (kit::Panel *panel : {pnlPaso, pnlLecturaCorrecta, pnlLecturaSalteada, pnlDemorar, pnlDemorado, pnlCancelar,
                              pnlFinalizadoCancelado, pnlNoLectura, pnlNoCode})
        panel->hide();
    m_root->show();
    m_clock->stop();
    resetPasos();
    _queEscanear.clear();
}
