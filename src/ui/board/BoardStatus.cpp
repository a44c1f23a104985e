/*
 * Keeps the bearer's availability in step across the m_available flag, the status chip and the
 * logged-in user's record, which goes out through the data service. Pressing the chip while busy
 * makes the bearer available directly, while going busy passes through the reason panel, whose OK
 * button completes the change. Both ways, like leaving, ask canStoreChange() before anything is
 * altered, so a refusal leaves record and chip as they were. followStatusWrites() must have been
 * called for the pending mark to follow the queue by itself.
 */
#include "ui/board/BoardStatus.h"

#include "ui/board/BoardColors.h"
#include "ui/board/CardActions.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/transfer/ReasonFields.h"

#include "data/GenericDataManagement.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "server/SessionManagement.h"
#include "ui/kit/Dropdown.h"
#include "ui/kit/Image.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"

namespace board {

namespace {

QString trueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Null without login calls as well as without a user, so the callers here test the result before
// using it.
records::Ref<records::UsuarioCamillero> login()
{
    auto *calls = data::LoginCalls::current();
    return calls ? calls->getLogin() : nullptr;
}

void writeUser(const records::UsuarioCamillero &user)
{
    if (auto *service = data::GenericDataManagement::Instance())
        service->updateUsuarioCamillero(user);
}

} // namespace

BoardStatus::BoardStatus(platform::Services &services, kit::Element &root, data::BoardCalls &board, CardActions &actions)
    : m_services(services), m_board(board), m_actions(actions), m_root(root),
      m_lblEstadoCamillero(root.get<kit::Label>(u"lblEstadoCamillero")),
      m_imgEstadoCamillero(root.get<kit::Image>(u"imgEstadoCamillero")),
      m_imgEstadoPendiente(root.get<kit::Image>(u"btnEstadoCamillero/imgPendiente")),
      m_lblEstadoTraslado(root.get<kit::Label>(u"lblEstadoTraslado")),
      m_imgEstadoTraslado(root.get<kit::Image>(u"imgEstadoTraslado")),
      m_pnlCambioOcupado(root.get<kit::Panel>(u"pnlCambioOcupado"))
{
}

BoardStatus::~BoardStatus() = default;

// Needs both the data service and a logged-in user, since the event carries the user's id; without
// either it leaves just a log line. The time is the injected clock's, marked as local.
void BoardStatus::recordEvent(const QString &evento, const QString &observacion)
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

void BoardStatus::setEstadoCamillero(bool estado)
{
    m_available = estado;
    m_imgEstadoCamillero->setColor(estado ? BoardColors::colorLibre : BoardColors::colorOcupado);
    m_lblEstadoCamillero->setText(estado ? QStringLiteral("DISPONIBLE") : QStringLiteral("OCUPADO"));
    const auto user = login();
    // The login's own record is changed in place and then written. A busy bearer is still on
    // shift, so turnoActivo becomes true for either status.
    if (user) {
        user->activo = estado;
        user->turnoActivo = true;
    }
    m_services.log.line(QStringLiteral("SET USUARIO EN ESTADO ") + trueFalse(estado));
    if (user)
        writeUser(*user);
    // Comes after writeUser(), so a write that has just been queued already counts for the mark.
    showStatusPending();
}

void BoardStatus::followStatusWrites()
{
    auto *session = server::SessionManagement::Instance();
    // A kept connection makes a repeated call do nothing, so the signal is not connected twice.
    // Without a session nothing is stored, and a later call can still connect.
    if (!session || m_statusWrites)
        return;
    m_statusWrites = QObject::connect(&session->state(), &server::ExecutionQueueState::pendingChanged, &m_root,
                                      [this] { showStatusPending(); });
}

// The chip changes at once; until the queue has sent the bearer's record, the console still sees
// the status before, and the mark says so.
void BoardStatus::showStatusPending()
{
    const auto *session = server::SessionManagement::Instance();
    const auto user = login();
    // Counts the calls queued for this user's record, so other pending work does not light the
    // mark.
    m_imgEstadoPendiente->setShown(
        session && user && session->pendingFor(data::GenericDataManagement::usuarioCamilleroCall(user->idUsuario)) > 0);
}

// The text comes from the caller but the colour from trasladoEnCurso(), so call this after the
// transfer in progress has been set or cleared, or the two will disagree.
void BoardStatus::setEstadoTraslado(const QString &estado)
{
    m_imgEstadoTraslado->setColor(m_board.trasladoEnCurso() ? BoardColors::colorLibre : BoardColors::colorSinTraslado);
    m_lblEstadoTraslado->setText(estado);
}

void BoardStatus::btnEstado()
{
    // The status cannot be switched by hand during a transfer.
    if (m_board.trasladoEnCurso())
        return;
    if (!m_available) {
        if (!data::GenericDataManagement::canStoreChange())
            return;
        recordEvent(QStringLiteral("DISPONIBLE"), QStringLiteral("El usuario se puso disponible"));
        setEstadoCamillero(true);
        return;
    }
    // Puts the list back on its first entry, so the reason picked last time is not offered as this
    // one's.
    if (auto *dropdown = m_pnlCambioOcupado->get<kit::Dropdown>(u"pnlElementos/Dropdown")) {
        dropdown->setSelectedIndex(0);
        dropdown->refresh();
    }
    m_pnlCambioOcupado->show();
}

void BoardStatus::btnCambioOcupadoOk()
{
    const auto reason = transfer::takeReason(*m_pnlCambioOcupado);
    // Without a reason nothing is recorded and the panel stays open for another try.
    if (!reason) {
        if (auto *dialogs = DialogManagement::Instance())
            dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::WARNING, QStringLiteral("Motivo"),
                                      QStringLiteral("Por favor ingrese un motivo para ponerse ocupado"));
        return;
    }
    if (!data::GenericDataManagement::canStoreChange())
        return; // the panel stays, with the reason given
    recordEvent(QStringLiteral("OCUPADO"), *reason);
    m_pnlCambioOcupado->hide();
    setEstadoCamillero(false);
}

void BoardStatus::onVolverCambioOcupado()
{
    m_pnlCambioOcupado->hide();
}

void BoardStatus::closeBusyPanel()
{
    m_pnlCambioOcupado->hide();
}

void BoardStatus::btnEstadoTraslado()
{
    if (m_board.trasladoEnCurso())
        m_actions.onBtnContinuar();
}

void BoardStatus::onBtnLogout()
{
    auto *dialogs = DialogManagement::Instance();
    if (!dialogs)
        return;
    if (m_board.trasladoEnCurso()) {
        dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::INFO, QStringLiteral("Traslado en curso"),
                                  QStringLiteral("No puede salir de la aplicación mientras existe un traslado en curso"));
        return;
    }
    // The dialog's answer arrives as the flag that decides whether salir() also ends the shift.
    dialogs->ShowLogoutDialog(
        DialogManagement::DialogIcon::QUESTION, QStringLiteral("¿Se desloguea?"),
        QStringLiteral("Al desloguearse saldrá de la aplicación y ya no será recordado en este dispositivo."),
        QStringLiteral("SI"), QStringLiteral("NO"), [this](bool terminarTurno) { salir(terminarTurno); });
}

void BoardStatus::salir(bool terminarTurno)
{
    if (!data::GenericDataManagement::canStoreChange())
        return; // the bearer stays logged in
    // Must precede the end of the shift: setEstadoCamillero() sets turnoActivo back to true, so
    // run later it would undo the false written below. Logging out without ending the shift
    // therefore leaves the bearer busy but on shift.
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
    m_board.logout();
}

} // namespace board
