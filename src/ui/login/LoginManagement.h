#pragma once

#include "data/ScreenCalls.h"
#include "platform/Registered.h"
#include "platform/Services.h"
#include "store/Containers.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace kit {
class Registry;
class Element;
class Panel;
class InputField;
class Label;
class Button;
} // namespace kit
namespace store {
class Storage;
}
class LayoutScaler;

// Start-up and login: fits the layout to the screen, checks that the server answers, lets the
// catalogue chain synchronise, then lets a bearer in (the remembered one after one question, or
// whoever logs in on the login panel), records the login and opens the board. It also knows who
// is logged in until the application closes.
class LoginManagement : public platform::Registered<LoginManagement>, public data::LoginCalls {
public:
    LoginManagement(platform::Services &services, kit::Registry &registry, store::Storage &storage);
    ~LoginManagement() override;

    // When the screen starts: the reference resolution, then the probe.
    void start();

    // The read buffer's record of the logged-in bearer; none before a login or when that user is
    // not in the read buffer.
    records::Ref<records::UsuarioCamillero> getLogin() const override;

    void btnLogin();

    // Steps and callbacks of the start-up.
    void Connected();
    void Disconnected();
    void onDataLoadedConnected();
    void onSameUserSi();
    void onSameUserNo();
    void onLoginOk(const QString &text);
    void loginIncorrecto();
    void terminar();
    void onMenu();
    // After a failed first synchronisation: what failed, and the chain run again.
    void onCatalogueFailed(const QString &what) override;
    void onBtnReintentar();
    // The service no longer takes this device's token: a bearer on the board is sent to log in
    // again, as when the console ends their shift. A transfer in progress is walked on first.
    void onSesionTerminada();

    // 1920x1080 for a 16:9 screen, 2220x1080 for any other shape.
    static QSize referenceResolutionFor(QSize screen);
    QSize referenceResolution() const;

    kit::Element *root() const { return m_root.get(); }
    kit::Panel *pnlSincronizacion = nullptr;
    kit::Panel *pnlSincronizacionQuiet = nullptr;
    kit::Label *lblErrorSincronizacion = nullptr; // "pnlSincronizacion/lblError"
    kit::Button *btnReintentar = nullptr;         // "pnlSincronizacion/btnReintentar"
    kit::Panel *pnlLogin = nullptr;
    kit::InputField *txtUsuario = nullptr;
    kit::InputField *txtPassword = nullptr;

private:
    void build();
    QString pushToken(const QString &current) const;
    void showLoginPanel();
    void showLoginIncorrecto();
    // The online side of a login (LoginOnline.cpp): a device token for the bearer first, the
    // offline check only where the service gives none.
    void watchDeviceSession();
    void loginOnline(const QString &usuario, const QString &password);
    void offlineLogin(const QString &usuario, const QString &password, bool serviceSilent);
    void loginAs(qint32 idUsuario);
    void continueSameUser();
    void askPassword(const QString &usuario);
    // On a device that synchronised before, the login panel comes while the catalogue chain still
    // runs: what needs the lists (the check of a login, the entry to the board, a change to a
    // user they hold) waits for its end, which the bearer waits for over the light
    // synchronisation panel unless `behind`; at once when no chain runs.
    enum class Wait { OverPanel, Behind };
    void whenSynchronised(std::function<void()> then, Wait wait = Wait::OverPanel);
    void onSynchronised();
    void forgetRememberedUser(records::Ref<records::UsuarioCamillero> usuario);
    // While a login is being checked (by the service, or the phone's own check on its worker)
    // the login button says so and takes no second press.
    void setLoggingIn(bool loggingIn);

    // The login result; absent until the first attempt.
    std::unique_ptr<store::USUARIOS_CAMILLEROS> _login;

    platform::Services &m_services;
    kit::Registry &m_registry;
    store::Storage &m_storage;
    std::unique_ptr<kit::Element> m_root;
    std::unique_ptr<LayoutScaler> m_mainScreen;
    kit::Button *m_btnLogin = nullptr;
    bool m_synchronising = false; // the catalogue chain runs behind the login panel
    std::vector<std::function<void()>> m_afterSynchronising;
    bool m_loggingIn = false;  // a login waits for its check
    QObject m_sessionWatch;    // lives as long as this controller: the device session's signals
};
