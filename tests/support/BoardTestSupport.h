#pragma once

// The board in a composition root of its own: the read routine, queue and probes, the data
// service, the real dialog service, a stand-in login panel and logged-in bearer, and stand-ins
// for the step screen and the scanner that record what the board asks of them.

#include "DataTestSupport.h"

#include "server/UtilsManagement.h"
#include "store/Containers.h"
#include "ui/board/MenuManagement.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/Button.h"
#include "ui/kit/Container.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"
#include "ui/kit/Registry.h"
#include "ui/scanner/ScanManagement.h"
#include "ui/steps/PasosManagement.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace boardtest {

using namespace records;

struct RecordingPasos final : PasosManagement {
    RecordingPasos(platform::Services &services, kit::Registry &registry, QStringList &calls)
        : PasosManagement(services, registry), calls(calls) {}
    void init(bool quiet) override { calls << QStringLiteral("PasosManagement.init %1").arg(quiet); }
    void btnVolverClick() override { calls << QStringLiteral("PasosManagement.btnVolverClick"); }
    void btnVolverCancelarClick() override { calls << QStringLiteral("PasosManagement.btnVolverCancelarClick"); }
    void btnTerminar() override { calls << QStringLiteral("PasosManagement.btnTerminar"); }
    void btnVolverNoLectura() override { calls << QStringLiteral("PasosManagement.btnVolverNoLectura"); }
    QStringList &calls;
};

struct RecordingScan final : ScanManagement {
    RecordingScan(platform::Services &services, kit::Registry &registry, QStringList &calls)
        : ScanManagement(services, registry), calls(calls) {}
    void backManual() override { calls << QStringLiteral("ScanManagement.backManual"); }
    QStringList &calls;
};

// The login controller's panel as the board finds it: "LoginManagement/pnlLogin".
struct LoginPanel {
    explicit LoginPanel(kit::Registry &registry) : root(QStringLiteral("LoginManagement"))
    {
        panel = root.add<kit::Panel>(QStringLiteral("pnlLogin"));
        usuario = panel->add<kit::InputField>(QStringLiteral("txtUsuario"));
        password = panel->add<kit::InputField>(QStringLiteral("txtPassword"));
        panel->hide();
        registry.registerRoot(root);
    }
    kit::Panel root;
    kit::Panel *panel;
    kit::InputField *usuario;
    kit::InputField *password;
};

// One queued write as the board left it.
struct Write {
    QString call;
    QString method;
    QJsonObject payload;
};

struct BoardRoot : datatest::UnitPlatform {
    BoardRoot()
    {
        gdm.start();
        auto user = std::make_shared<UsuarioCamillero>();
        user->idUsuario = 7;
        user->nombre = QStringLiteral("Ana");
        user->apellido = QStringLiteral("Pérez");
        user->idTipoUsuario = 2;
        gdm.getReadBuffer().UsuariosCamilleros.data.push_back(user);
        login.userId = 7;
    }

    server::DataManagement dm{services, QStringLiteral("http://hospital.test/api")};
    server::SessionManagement sm{services, storage, QStringLiteral("http://hospital.test/sp")};
    server::UtilsManagement utils{services, storage};
    data::GenericDataManagement gdm{services, storage};
    datatest::FakeLogin login{gdm};
    kit::Registry registry;
    LoginPanel loginPanel{registry};
    DialogManagement dialogs{services, registry};
    QStringList calls;
    RecordingPasos pasos{services, registry, calls};
    RecordingScan scan{services, registry, calls};
    MenuManagement menu{services, registry, storage};

    Ref<UsuarioCamillero> user() { return gdm.getUsuarioCamilleroByID(7); }

    std::vector<Write> writes()
    {
        std::vector<Write> out;
        for (const auto &item : sm.getSerialization().data)
            out.push_back({item->call, item->method, QJsonDocument::fromJson(item->payload.toUtf8()).object()});
        return out;
    }
    void clearWrites() { sm.getSerialization().data.clear(); }

    QString text(const QString &path) const
    {
        auto *label = registry.get<kit::Label>(path);
        return label ? label->text() : QStringLiteral("<no label %1>").arg(path);
    }
    bool shown(const QString &path) const
    {
        auto *element = registry.find(path);
        return element && element->shownInTree();
    }

    // A transfer the board takes as in progress.
    void startTransfer()
    {
        auto traslado = std::make_shared<Traslado>();
        traslado->idTraslado = 41;
        traslado->idEstado = 3;
        menu._trasladoEnCurso = traslado;
    }
};

} // namespace boardtest
