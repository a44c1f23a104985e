// The bearer's status (available or busy), the transfer indicator, and logging out.
#include "ui/board/BoardColors.h"
#include "ui/board/MenuManagement.h"

#include "ui/dialogs/DialogManagement.h"
#include "ui/shell/StepScreen.h"

#include "data/GenericDataManagement.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "server/DeviceSession.h"
#include "server/SessionManagement.h"
#include "store/Containers.h"
#include "ui/kit/Dropdown.h"
#include "ui/kit/Image.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"

namespace {

QString trueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

void writeUser(const records::UsuarioCamillero &user)
{
    if (auto *service = data::GenericDataManagement::Instance())
        service->updateUsuarioCamillero(user);
}

} // namespace

void MenuManagement::recordEvent(const QString &evento, const QString &observacion)
{
    auto *service = data::GenericDataManagement::Instance();
    const auto user = login();
    if (!service || !user) {
        m_services.log.line(QStringLiteral("Bearer event %1 not recorded: nobody is logged in").arg(evento));
        return;
    }
    records::UsuarioCamilleroObservacion event;
    event.idUsuario = user->idUsuario;
    event.fechaHora = records::DateTime::fromQDateTime(m_services.clock.now(), records::DateTime::Kind::Local);
    event.evento = evento;
    event.observacion = observacion;
    service->insertUsuarioObservacion(event);
}

void MenuManagement::setEstadoCamillero(bool estado)
{
    _estaActivo = estado;
    imgEstadoCamillero->setColor(estado ? BoardColors::colorLibre : BoardColors::colorOcupado);
    lblEstadoCamillero->setText(estado ? QStringLiteral("DISPONIBLE") : QStringLiteral("OCUPADO"));
    const auto user = login();
    if (user) {
        user->activo = estado;
        user->turnoActivo = true;
    }
    m_services.log.line(QStringLiteral("SET USUARIO EN ESTADO ") + trueFalse(estado));
    if (user)
        writeUser(*user);
    showStatusPending();
}

void MenuManagement::followStatusWrites()
{
    auto *session = server::SessionManagement::Instance();
    if (!session || m_statusWrites)
        return;
    m_statusWrites = QObject::connect(&session->state(), &server::ExecutionQueueState::pendingChanged, m_root.get(),
                                      [this] { showStatusPending(); });
}

// The chip changes at once; until the queue has sent the bearer's record, the console still sees
// the status before, and the mark says so.
void MenuManagement::showStatusPending()
{
    const auto *session = server::SessionManagement::Instance();
    const auto user = login();
    imgEstadoPendiente->setShown(
        session && user && session->pendingFor(data::GenericDataManagement::usuarioCamilleroCall(user->idUsuario)) > 0);
}

void MenuManagement::setEstadoTraslado(const QString &estado)
{
    imgEstadoTraslado->setColor(_trasladoEnCurso ? BoardColors::colorLibre : BoardColors::colorSinTraslado);
    lblEstadoTraslado->setText(estado);
}

void MenuManagement::btnEstado()
{
    if (_trasladoEnCurso)
        return;
    if (!_estaActivo) {
        if (!data::GenericDataManagement::canStoreChange())
            return;
        recordEvent(QStringLiteral("DISPONIBLE"), QStringLiteral("El usuario se puso disponible"));
        setEstadoCamillero(true);
        return;
    }
    if (auto *dropdown = pnlCambioOcupado->get<kit::Dropdown>(u"pnlElementos/Dropdown")) {
        dropdown->setSelectedIndex(0);
        dropdown->refresh();
    }
    pnlCambioOcupado->show();
}

void MenuManagement::btnCambioOcupadoOk()
{
    const auto reason = reasonOf(pnlCambioOcupado, QStringLiteral("Por favor ingrese un motivo para ponerse ocupado"));
    if (!reason)
        return;
    if (!data::GenericDataManagement::canStoreChange())
        return; // the panel stays, with the reason given
    recordEvent(QStringLiteral("OCUPADO"), *reason);
    pnlCambioOcupado->hide();
    setEstadoCamillero(false);
}

void MenuManagement::onVolverCambioOcupado()
{
    pnlCambioOcupado->hide();
}

void MenuManagement::btnEstadoTraslado()
{
    if (_trasladoEnCurso)
        onBtnContinuar();
}

void MenuManagement::onBtnLogout()
{
    auto *dialogs = DialogManagement::Instance();
    if (!dialogs)
        return;
    if (_trasladoEnCurso) {
        dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::INFO, QStringLiteral("Traslado en curso"),
                                  QStringLiteral("No puede salir de la aplicación mientras existe un traslado en curso"));
        return;
    }
    dialogs->ShowLogoutDialog(
        DialogManagement::DialogIcon::QUESTION, QStringLiteral("¿Se desloguea?"),
        QStringLiteral("Al desloguearse saldrá de la aplicación y ya no será recordado en este dispositivo."),
        QStringLiteral("SI"), QStringLiteral("NO"), [this](bool terminarTurno) { salir(terminarTurno); });
}

void MenuManagement::salir(bool terminarTurno)
{
    if (!data::GenericDataManagement::canStoreChange())
        return; // the bearer stays logged in
    setEstadoCamillero(false);
    if (terminarTurno) {
        const auto user = login();
        if (user) {
            user->activo = false;
            user->turnoActivo = false;
        }
        m_services.log.line(QStringLiteral("SET USUARIO EN ESTADO False"));
        m_services.log.line(QStringLiteral("SET USUARIO EN ESTADO False"));
        if (user)
            writeUser(*user);
        m_services.log.line(QStringLiteral("Terminar turno"));
    }
    logout();
}

void MenuManagement::logout()
{
    recordEvent(QStringLiteral("LOGOUT"), QStringLiteral("Salida de la aplicación"));
    // The device's token ends at the service once the writes above have gone with it.
    if (auto *device = server::DeviceSession::Instance())
        device->end();
    store::REGISTRO registro(&m_storage);
    registro.Load();
    registro.data.Recordar = false;
    registro.Save();
    StopRefresh();
    if (auto *pasos = shell::StepScreen::current())
        pasos->closeAll();
    auto *gdm = data::GenericDataManagement::Instance();
    if (gdm) {
        // The session ends here: its answers, timers and open questions do nothing any more.
        gdm->sessionGeneration().next();
        gdm->forgetBearerLists();
    }
    clearChat(); // the next bearer on this phone must not see this one's messages
    closeSessionPanels();
    pnlMenu->hide();
    m_root->hide();
    if (auto *panel = pnlLogin()) {
        for (auto field : {u"txtUsuario", u"txtPassword"}) {
            if (auto *input = panel->get<kit::InputField>(field))
                input->setText(QString());
        }
        panel->show();
    }
}

// Everything the ended session had open on top of the board; shown again at the next login, it
// would cover that bearer's board or answer for the one who left.
void MenuManagement::closeSessionPanels()
{
    for (kit::Panel *panel : {pnlCambioOcupado, pnlPausar, pnlCancelar, pnlChat})
        panel->hide();
    m_panelOn = 0;
    m_dialogOn = {};
    _menuActualChat.clear();
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->closeAll();
}
