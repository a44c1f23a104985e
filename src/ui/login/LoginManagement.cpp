#include "ui/login/LoginManagement.h"

#include "data/GenericDataManagement.h"
#include "platform/AppCloser.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include <QWindow> // before WindowFacts.h, whose QPointer<QWindow> needs the whole class
#include "platform/WindowFacts.h"
#include "push/PushNotificationManagement.h"
#include "records/Json.h"
#include "server/DeviceSession.h"
#include "server/UtilsManagement.h"
#include "store/Storage.h"
#include "ui/shell/BoardShell.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/Button.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"
#include "ui/login/LayoutScaler.h"

#include <cmath>
#include <utility>

using records::UsuarioCamillero;
using Icon = DialogManagement::DialogIcon;

namespace {

// The clock's reading marked as local time, the kind used for the login stamp and its event.
records::DateTime localNow(const platform::Clock &clock)
{
    return records::DateTime::fromQDateTime(clock.now(), records::DateTime::Kind::Local);
}

} // namespace

// The ratio is height over width, so it expects a portrait size: 1440x2560 gives 1.778 and
// 1920x1080, 1080x2400 gives 2.222 and 2220x1080. A landscape 2560x1440 gives 0.5625 and so also
// gets 2220x1080. A width of zero or less skips the division and takes the last return.
QSize LoginManagement::referenceResolutionFor(QSize screen)
{
    if (screen.width() > 0) {
        // Single precision on purpose: 1440x2560 (1.7777778) must count as 16:9.
        const float ratio = float(screen.height()) / float(screen.width());
        // The tolerance covers near shapes too: 1080x1930 is 1.7870, off by 0.0093, and counts as
        // 16:9; 1080x1931 is off by 0.0102 and does not.
        if (std::fabs(ratio - 1.7777778f) < 0.01f)
            return {1920, 1080};
    }
    return {2220, 1080};
}

QSize LoginManagement::referenceResolution() const
{
    return m_mainScreen->referenceResolution();
}

// Without a window the scaler keeps the resolution it already has. The fit comes before the probe,
// so it is done before either callback can show a panel or a dialog.
void LoginManagement::start()
{
    if (m_services.window)
        m_mainScreen->setReferenceResolution(referenceResolutionFor(m_services.window->screenSize()));
    // With no object to run the probe, the start is handled as one without a connection.
    if (auto *utils = server::UtilsManagement::Instance())
        utils->isInternetAvailable([this] { Connected(); }, [this] { Disconnected(); });
    else
        Disconnected();
}

void LoginManagement::Connected()
{
    lblErrorSincronizacion->hide();
    btnReintentar->hide();
    store::REGISTRO registro(&m_storage);
    registro.Load();
    auto *data = data::GenericDataManagement::Instance();
    if (registro.data.Sincronizado && data) {
        // Its cached lists can let the bearer in: the login panel does not wait for the chain,
        // whose end (or failure, after which the cached lists stand) lets waiting steps on.
        m_synchronising = true;
        data->LoadReadData([this] { onSynchronised(); }, data::GenericDataManagement::LoadingPanel::Hidden);
        onDataLoadedConnected();
        return;
    }
    pnlSincronizacion->show();
    if (data)
        data->LoadReadData([this] { onDataLoadedConnected(); });
}

void LoginManagement::whenSynchronised(std::function<void()> then, Wait wait)
{
    if (!m_synchronising) {
        then();
        return;
    }
    if (wait == Wait::OverPanel)
        pnlSincronizacionQuiet->show();
    m_afterSynchronising.push_back(std::move(then));
}

void LoginManagement::onSynchronised()
{
    m_synchronising = false;
    pnlSincronizacionQuiet->hide();
    for (const auto &then : std::exchange(m_afterSynchronising, {}))
        then();
}

// Connected() may have shown neither panel yet, so this one is put up as the background of the
// dialog.
void LoginManagement::Disconnected()
{
    pnlSincronizacionQuiet->hide();
    pnlSincronizacion->show();
    // There is no offline entry: the only way on is closing the application.
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->ShowSimpleDialog(Icon::CANCEL, QStringLiteral("Desconectado"),
                                  QStringLiteral("Debe estar conectado a una red WIFI para ingresar a la aplicación"),
                                  [this] { terminar(); });
}

// The text in what goes unchanged into the log and into the middle of a Spanish sentence, so
// callers must pass a phrase that reads well after "No se pudieron descargar".
void LoginManagement::onCatalogueFailed(const QString &what)
{
    m_services.log.line(QStringLiteral("LOGIN: the first synchronisation failed at ") + what);
    lblErrorSincronizacion->setText(QStringLiteral("No se pudieron descargar ") + what
                                    + QStringLiteral(" desde el servidor del hospital.\nRevise la conexión Wi-Fi y pulse Reintentar."));
    lblErrorSincronizacion->show();
    btnReintentar->show();
}

void LoginManagement::onBtnReintentar()
{
    // The full catalogue chain again, as at a start whose probe answered.
    Connected();
}

void LoginManagement::terminar()
{
    m_services.closer.close();
}

// The login panel is emptied and shown before the question about the remembered user is asked. It
// therefore already lies behind the dialog, and an answer that leads nowhere still leaves a way
// in.
void LoginManagement::onDataLoadedConnected()
{
    store::REGISTRO registro(&m_storage);
    registro.Load();
    pnlSincronizacion->hide();
    pnlSincronizacionQuiet->hide();
    txtUsuario->setText(QString());
    txtPassword->setText(QString());
    pnlLogin->show();

    const auto &usuario = registro.data.Usuario;
    auto *dialogs = DialogManagement::Instance();
    // The question needs the remember flag, a stored user and a dialog manager; if one is absent,
    // the user simply types a login.
    if (!registro.data.Recordar || !usuario || !dialogs) {
        txtUsuario->focus();
        return;
    }
    // An absent name counts as empty, but the blank between the two stays: "Ana" with no surname
    // asks "¿Es usted Ana ?".
    dialogs->ShowYesNoDialog(Icon::QUESTION, QStringLiteral("Usuario logueado"),
                             QStringLiteral("¿Es usted ") + usuario->nombre.value_or(QString()) + QLatin1Char(' ')
                                 + usuario->apellido.value_or(QString()) + QLatin1Char('?'),
                             QStringLiteral("Si"), QStringLiteral("No"), [this] { onSameUserSi(); },
                             [this] { onSameUserNo(); });
}

void LoginManagement::continueSameUser()
{
    store::REGISTRO registro(&m_storage);
    registro.Load();
    auto usuario = registro.data.Usuario;
    if (!usuario) {
        // The file lost its user since the question: the login panel is the way in.
        m_services.log.error(QStringLiteral("LOGIN: no remembered user in the registration file"));
        showLoginPanel();
        return;
    }
    if (!data::GenericDataManagement::canStoreChange())
        return; // the login panel behind the question is the way in once there is room
    _login = std::make_unique<store::USUARIOS_CAMILLEROS>();
    _login->data.push_back(usuario);
    usuario->turnoActivo = true;
    usuario->pushNotificationID = pushToken(usuario->pushNotificationID.value_or(QString()));
    if (auto *data = data::GenericDataManagement::Instance())
        data->updateUsuarioCamillero(*usuario);
    txtUsuario->setText(usuario->usuario.value_or(QString()));
    txtPassword->setText(QString());
    pnlLogin->hide();
    onMenu();
}

void LoginManagement::onSameUserNo()
{
    if (!data::GenericDataManagement::canStoreChange()) {
        showLoginPanel(); // still remembered; asked again at the next start
        return;
    }
    store::REGISTRO registro(&m_storage);
    registro.Load();
    registro.data.Recordar = false;
    registro.Save();
    // The record stays in the file; only the remembering ends.
    if (auto usuario = registro.data.Usuario)
        whenSynchronised([this, usuario] { forgetRememberedUser(usuario); }, Wait::Behind);
    showLoginPanel();
}

void LoginManagement::btnLogin()
{
    if (m_loggingIn) {
        m_services.log.line(QStringLiteral("LOGIN: the last attempt is still being checked"));
        return;
    }
    loginOnline(txtUsuario->text().trimmed().toLower(), txtPassword->text().trimmed().toLower());
}

void LoginManagement::onLoginOk(const QString &text)
{
    QString why;
    auto list = records::json::readData<UsuarioCamillero>(text.toUtf8(), &why);
    if (!list)
        m_services.log.error(QStringLiteral("LOGIN: unreadable answer (") + why + QStringLiteral("); taken as no user"));
    _login = std::make_unique<store::USUARIOS_CAMILLEROS>();
    if (list)
        _login->data = std::move(*list);

    if (_login->data.empty() || !_login->data.front()) {
        showLoginIncorrecto();
        return;
    }
    if (!data::GenericDataManagement::canStoreChange()) {
        _login.reset(); // not logged in; the panel keeps what was typed
        return;
    }

    const auto usuario = _login->data.front();
    if (auto *device = server::DeviceSession::Instance())
        device->loggedIn(usuario->idUsuario); // their writes are theirs, even without a token yet
    usuario->turnoActivo = true;
    usuario->pushNotificationID = pushToken(usuario->pushNotificationID.value_or(QString()));
    if (auto *data = data::GenericDataManagement::Instance())
        data->updateUsuarioCamillero(*usuario);

    // Every successful login makes its user the remembered one.
    store::REGISTRO registro(&m_storage);
    registro.Load();
    registro.data.Usuario = std::make_shared<UsuarioCamillero>(*usuario);
    registro.data.Recordar = true;
    registro.Save();

    pnlLogin->hide();
    pnlSincronizacion->hide();
    pnlSincronizacionQuiet->hide();
    onMenu();
}

// The password is cleared by the dialog's callback, not here, so the field is emptied and focused
// when the dialog reports back. The user name stays for another try.
void LoginManagement::showLoginIncorrecto()
{
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->ShowSimpleDialog(Icon::CANCEL, QStringLiteral("Login incorrecto"),
                                  QStringLiteral("El usuario, contraseña o rol del usuario son incorrectos."),
                                  [this] { loginIncorrecto(); });
}

void LoginManagement::loginIncorrecto()
{
    txtPassword->setText(QString());
    txtPassword->focus();
}

void LoginManagement::onMenu()
{
    auto *data = data::GenericDataManagement::Instance();
    const auto usuario = getLogin();
    if (!data || !usuario) {
        // The user is not in the synchronised list (removed at the console, or a stale
        // registration file): the board would have nobody to show, so the login panel stays, with
        // the user name as it was, and says why.
        m_services.log.error(QStringLiteral("LOGIN: the user is not in the list of users; login panel shown"));
        txtPassword->setText(QString());
        pnlLogin->show();
        showLoginIncorrecto();
        return;
    }
    const auto now = localNow(m_services.clock);
    usuario->fechaUltimoLogin = now;
    usuario->turnoActivo = true;
    data->updateUsuarioCamillero(*usuario);

    records::UsuarioCamilleroObservacion evento;
    evento.id = 0;
    evento.idUsuario = usuario->idUsuario;
    evento.evento = QStringLiteral("LOGIN");
    evento.observacion = QStringLiteral("Ingreso a la aplicación");
    evento.fechaHora = now;
    data->insertUsuarioObservacion(evento);

    pnlLogin->hide();
    if (auto *menu = shell::BoardShell::current())
        menu->init();
}

// Only the id is taken from _login; the record is looked up at each call, so callers see the data
// service's present one. The result can be null even after an accepted login, and callers must
// check it.
records::Ref<UsuarioCamillero> LoginManagement::getLogin() const
{
    if (!_login || _login->data.empty() || !_login->data.front())
        return {};
    auto *data = data::GenericDataManagement::Instance();
    return data ? data->getUsuarioCamilleroByID(_login->data.front()->idUsuario) : nullptr;
}

QString LoginManagement::pushToken(const QString &current) const
{
    // Without a push controller the record keeps the token it had.
    auto *push = PushNotificationManagement::Instance();
    return push ? push->pushNotificationID : current;
}

// Used when the remembered user is declined or has gone from the file: both fields are emptied, so
// nothing of that user is left in them.
void LoginManagement::showLoginPanel()
{
    txtUsuario->setText(QString());
    txtPassword->setText(QString());
    pnlLogin->show();
    txtUsuario->focus();
}
