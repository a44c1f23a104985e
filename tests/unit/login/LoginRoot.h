#pragma once

// The start-up in a composition root of its own: the read routine, queue and probe, the data
// service with its loading panel, the real dialogs, push controller, login and board.

#include "DataTestSupport.h"

#include "platform/WindowFacts.h"
#include "push/PushNotificationManagement.h"
#include "records/Json.h"
#include "server/DeviceSession.h"
#include "server/UtilsManagement.h"
#include "store/Containers.h"
#include "ui/board/BoardCards.h"
#include "ui/board/BoardRefresh.h"
#include "ui/board/BoardStatus.h"
#include "ui/board/ReasonPanels.h"
#include "ui/board/MenuManagement.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/Button.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Registry.h"
#include "ui/login/LoadingPanelElement.h"
#include "ui/login/LoginManagement.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace logintest {

using namespace records;

// Each call makes a new record. Type 2 is a role the login accepts, while the tests use 3 for one
// it refuses. The stored password begins with a capital, yet typing it in lower case also gets in.
inline Ref<UsuarioCamillero> bearer(qint32 id = 7, qint32 idTipoUsuario = 2)
{
    auto user = std::make_shared<UsuarioCamillero>();
    user->idUsuario = id;
    user->usuario = QStringLiteral("ana");
    user->password = QStringLiteral("Secreto");
    user->nombre = QStringLiteral("Ana");
    user->apellido = QStringLiteral("Pérez");
    user->activo = true;
    user->idTipoUsuario = idTipoUsuario;
    return user;
}

struct Write {
    QString call;
    QString method;
    QJsonObject payload;
};

struct LoginRoot : datatest::UnitPlatform {
    // tokens: the device has a session with a service that gives device tokens.
    explicit LoginRoot(bool tokens = false)
        : device(tokens ? std::make_unique<server::DeviceSession>(services, storage, sm.state(), readUrl) : nullptr)
    {
        gdm.start();
        push.pushNotificationID = QStringLiteral("token-de-prueba");
    }

    static inline const QString readUrl = QStringLiteral("http://hospital.test/api");
    server::DataManagement dm{services, readUrl};
    server::SessionManagement sm{services, storage, QStringLiteral("http://hospital.test/sp")};
    std::unique_ptr<server::DeviceSession> device;
    server::UtilsManagement utils{services, storage};
    data::GenericDataManagement gdm{services, storage};
    kit::Registry registry;
    DialogManagement dialogs{services, registry};
    PushNotificationManagement push{services};
    LoadingPanelElement loading{registry, gdm};
    LoginManagement login{services, registry, storage};
    MenuManagement menu{services, registry, storage};

    // The registration file as a start-up would find it.
    void remember(bool sincronizado, bool recordar, Ref<UsuarioCamillero> usuario = {})
    {
        store::REGISTRO registro(&storage);
        registro.data.Sincronizado = sincronizado;
        registro.data.Recordar = recordar;
        registro.data.Usuario = std::move(usuario);
        registro.Save();
    }
    records::RegistroDispositivo registro()
    {
        // Loads a new copy from storage, so a test sees what was really saved and not what the
        // login holds in memory.
        store::REGISTRO registro(&storage);
        registro.Load();
        return registro.data;
    }

    // Start-up up to the login panel: the probe answers and every catalogue read brings nothing
    // but the given users.
    void startAndSync(const RefList<UsuarioCamillero> &users = {bearer()})
    {
        login.start();
        // This answers a request already waiting, so it must come after start() and before the
        // catalogue reads are answered.
        http.replyStatus(200); // the probe
        answerCatalogue(users);
    }
    // Every catalogue read from here on brings nothing but the given users.
    void answerCatalogue(const RefList<UsuarioCamillero> &users = {bearer()})
    {
        // The count is taken again after each reply, so reads sent in response to an earlier
        // answer are served too.
        while (http.pendingCount() > 0) {
            const bool usersRead = http.pending().url.contains(QLatin1String("/UsuariosCamilleros"));
            http.replyStatus(200, usersRead ? json::writeList(users) : QByteArray("[]"));
        }
    }

    void type(const QString &usuario, const QString &password)
    {
        login.txtUsuario->edit(usuario);
        login.txtPassword->edit(password);
    }
    bool press(const QString &handler)
    {
        // Gives false when no button is bound to the handler, as well as when click() itself
        // returns false.
        auto *button = registry.buttonBoundTo(handler);
        return button && button->click();
    }

    std::vector<Write> writes()
    {
        std::vector<Write> out;
        // Keeps the order of the queue, which lets tests check writes by index. A payload that is
        // not a JSON object comes out as an empty one.
        for (const auto &item : sm.getSerialization().data)
            out.push_back({item->call, item->method, QJsonDocument::fromJson(item->payload.toUtf8()).object()});
        return out;
    }

    bool shown(const QString &path) const
    {
        // An unknown path gives false just like a hidden element, so expecting false does not
        // prove that the element exists.
        auto *element = registry.find(path);
        return element && element->shownInTree();
    }
    QString text(const QString &path) const
    {
        auto *label = registry.get<kit::Label>(path);
        return label ? label->text() : QStringLiteral("<no label %1>").arg(path);
    }
    // Tests compare this exactly with the times in queued writes, so the clock must not move
    // between the login and this call.
    QString nowIso() const { return DateTime::fromQDateTime(clock.now(), DateTime::Kind::Local).toIso(); }
};

} // namespace logintest
