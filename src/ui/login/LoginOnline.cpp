// The login with a service that gives device tokens: the typed credentials are checked by the
// service first, which answers with the device's token; the offline check against the cached
// hashes stands in only when the service does not answer or speaks the bare contract. The
// remembered bearer's return trades the token held for them for a new one, or asks for their
// password when their session has ended.

#include "ui/login/LoginManagement.h"

#include "data/GenericDataManagement.h"
#include "platform/Log.h"
#include "records/Json.h"
#include "server/DeviceSession.h"
#include "store/Containers.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Panel.h"

#include <QPointer>

using records::UsuarioCamillero;
using server::DeviceSession;
using Icon = DialogManagement::DialogIcon;
using Answer = DeviceSession::Answer;

namespace {

data::GenericDataManagement *service()
{
    return data::GenericDataManagement::Instance();
}

void showDialog(Icon icon, const QString &title, const QString &message, std::function<void()> onOk = {})
{
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->ShowSimpleDialog(icon, title, message, std::move(onOk));
}

// The hashes of the bearers who share this phone, for their offline login, come only with a token.
void withUserHashes(std::function<void()> then)
{
    auto *data = service();
    if (data && data->needsUserHashes())
        data->reloadUsuarios(std::move(then));
    else
        then();
}

} // namespace

void LoginManagement::watchDeviceSession()
{
    if (auto *device = DeviceSession::Instance())
        QObject::connect(device, &DeviceSession::ended, &m_sessionWatch, [this] { onSesionTerminada(); });
}

void LoginManagement::loginOnline(const QString &usuario, const QString &password)
{
    auto *device = DeviceSession::Instance();
    if (!device) {
        offlineLogin(usuario, password, false);
        return;
    }
    if (device->busy()) {
        m_services.log.line(QStringLiteral("LOGIN: the service has not answered the last attempt yet"));
        return;
    }
    setLoggingIn(true);
    device->logIn(usuario, password, [this, usuario, password](const DeviceSession::Result &result) {
        switch (result.answer) {
        case Answer::Token:
            whenSynchronised([this, id = result.idUsuario] {
                withUserHashes([this, id] {
                    setLoggingIn(false);
                    loginAs(id);
                });
            });
            return;
        case Answer::Refused:
            setLoggingIn(false);
            showLoginIncorrecto();
            return;
        case Answer::Throttled:
            setLoggingIn(false);
            showDialog(Icon::CANCEL, QStringLiteral("Demasiados intentos"),
                       result.message.isEmpty() ? QStringLiteral("Demasiados intentos fallidos. Espere e intente de nuevo.")
                                                : result.message,
                       [this] { loginIncorrecto(); });
            return;
        case Answer::ContractOnly:
        case Answer::NoAnswer:
            offlineLogin(usuario, password, result.answer == Answer::NoAnswer);
            return;
        }
    });
}

void LoginManagement::offlineLogin(const QString &usuario, const QString &password, bool serviceSilent)
{
    if (m_synchronising) {
        setLoggingIn(true);
        whenSynchronised([this, usuario, password, serviceSilent] { offlineLogin(usuario, password, serviceSilent); });
        return;
    }
    auto *data = service();
    if (!data) {
        setLoggingIn(false);
        return;
    }
    // Without the password's hash on the phone only the service can say whether it is right.
    if (serviceSilent && !data->holdsPasswordOf(usuario)) {
        setLoggingIn(false);
        showDialog(Icon::CANCEL, QStringLiteral("Sin conexión"),
                   QStringLiteral("No se pudo comprobar el usuario con el servidor del hospital. Revise la conexión "
                                  "Wi-Fi e intente de nuevo."),
                   [this] { loginIncorrecto(); });
        return;
    }
    // The check of a hash answers from the worker, in a later turn of the loop.
    setLoggingIn(true);
    data->login(usuario, password, [this, alive = QPointer<QObject>(&m_sessionWatch)](const QString &text) {
        if (!alive)
            return;
        setLoggingIn(false);
        onLoginOk(text);
    });
}

void LoginManagement::loginAs(qint32 idUsuario)
{
    auto *data = service();
    records::RefList<UsuarioCamillero> found;
    if (auto user = data ? data->getUsuarioCamilleroByID(idUsuario) : nullptr)
        found.push_back(user);
    else
        m_services.log.error(QStringLiteral("LOGIN: the service let in user %1, who is not in the list of users").arg(idUsuario));
    onLoginOk(QString::fromUtf8(records::json::writeData(found)));
}

void LoginManagement::onSameUserSi()
{
    store::REGISTRO registro(&m_storage);
    registro.Load();
    auto *device = DeviceSession::Instance();
    const auto usuario = registro.data.Usuario;
    if (!device || !usuario) {
        whenSynchronised([this] { continueSameUser(); });
        return;
    }
    device->renew(usuario->idUsuario, [this, name = usuario->usuario.value_or(QString())](const DeviceSession::Result &result) {
        if (result.answer == Answer::Refused)
            askPassword(name);
        else
            whenSynchronised([this] { withUserHashes([this] { continueSameUser(); }); });
    });
}

void LoginManagement::askPassword(const QString &usuario)
{
    m_services.log.line(QStringLiteral("LOGIN: the remembered bearer's session has ended; the password is asked"));
    txtUsuario->setText(usuario);
    txtPassword->setText(QString());
    pnlLogin->show();
    showDialog(Icon::INFO, QStringLiteral("Vuelva a ingresar"),
               QStringLiteral("La sesión de este teléfono terminó. Ingrese su contraseña para continuar."),
               [this] { txtPassword->focus(); });
}

// The remembered bearer is not the one at the phone. Their status is written as not available
// with their own token, if the service still takes it, and then their session here ends; a
// service of the bare contract takes it as it is.
void LoginManagement::forgetRememberedUser(records::Ref<UsuarioCamillero> usuario)
{
    auto *device = DeviceSession::Instance();
    const auto write = [usuario] {
        usuario->activo = false;
        if (auto *data = service())
            data->updateUsuarioCamillero(*usuario);
    };
    if (!device) {
        write();
        return;
    }
    device->renew(usuario->idUsuario, [this, device, write](const DeviceSession::Result &result) {
        if (result.answer == Answer::Refused) {
            m_services.log.line(QStringLiteral("LOGIN: the remembered bearer's session has ended; their status stays theirs"));
            return;
        }
        write();
        device->end();
    });
}

void LoginManagement::onSesionTerminada()
{
    auto *board = data::BoardCalls::current();
    if (pnlLogin->shown() || !getLogin() || !board)
        return;
    // A transfer in progress is walked to its end (its writes wait in the queue); the next
    // refusal after it finds the board free.
    if (board->trasladoEnCurso())
        return;
    m_services.log.line(QStringLiteral("LOGIN: the service ended this device's session; the bearer logs in again"));
    board->logout();
    if (auto *dialogs = data::DialogCalls::current())
        dialogs->ShowDesconectado({});
}
