// The start-up panels of the layout, named as the screens and the scenario runner find them.

#include "ui/login/LoginManagement.h"

#include "ui/kit/Button.h"
#include "ui/kit/Image.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"
#include "ui/kit/Registry.h"
#include "ui/login/LayoutScaler.h"

LoginManagement::LoginManagement(platform::Services &services, kit::Registry &registry, store::Storage &storage)
    : m_services(services), m_registry(registry), m_storage(storage),
      m_root(std::make_unique<kit::Element>(QStringLiteral("LoginManagement"))),
      m_mainScreen(std::make_unique<LayoutScaler>(QStringLiteral("MainScreen")))
{
    // The panels must exist before the session is watched: onSesionTerminada reads pnlLogin
    // without a null check.
    build();
    m_registry.registerRoot(*m_root);
    m_registry.registerRoot(*m_mainScreen);
    watchDeviceSession();
}

// The roots leave the registry by themselves when they are destroyed.
LoginManagement::~LoginManagement() = default;

// Creates the panels hidden; the start-up steps show the one that fits. Those steps use the
// pointers set here unchecked, so this must run before start().
void LoginManagement::build()
{
    kit::Element &root = *m_root;
    pnlSincronizacion = root.add<kit::Panel>(QStringLiteral("pnlSincronizacion"));
    pnlSincronizacion->hide();
    lblErrorSincronizacion = pnlSincronizacion->add<kit::Label>(QStringLiteral("lblError"));
    lblErrorSincronizacion->hide();
    // Stays hidden with the error label until onCatalogueFailed shows both; Connected hides them
    // again before another run.
    btnReintentar = pnlSincronizacion->add<kit::Button>(QStringLiteral("btnReintentar"));
    btnReintentar->setCaption(QStringLiteral("Reintentar"));
    btnReintentar->add<kit::Image>(QStringLiteral("Image"), QString(), Qt::white); // on the hospital colour
    btnReintentar->bind(QStringLiteral("LoginManagement.onBtnReintentar"), [this] { onBtnReintentar(); });
    btnReintentar->hide();
    // Shown by whenSynchronised while a step waits for the catalogue chain with Wait::OverPanel.
    pnlSincronizacionQuiet = root.add<kit::Panel>(QStringLiteral("pnlSincronizacionQuiet"));
    pnlSincronizacionQuiet->hide();

    pnlLogin = root.add<kit::Panel>(QStringLiteral("pnlLogin"));
    pnlLogin->hide();
    txtUsuario = pnlLogin->add<kit::InputField>(QStringLiteral("txtUsuario"));
    txtUsuario->setPlaceholder(QStringLiteral("Usuario"));
    txtPassword = pnlLogin->add<kit::InputField>(QStringLiteral("txtPassword"));
    txtPassword->setPlaceholder(QStringLiteral("Contraseña"));
    txtPassword->setPassword(true);
    // Enter moves from the user name to the password, and on the password logs in.
    QObject::connect(txtUsuario, &kit::InputField::submitted, txtPassword, [this] { txtPassword->focus(); });
    // Enter reaches btnLogin() without the button, so a submit is ignored here while the panel is
    // not shown.
    QObject::connect(txtPassword, &kit::InputField::submitted, txtPassword, [this] {
        if (pnlLogin->shownInTree())
            btnLogin();
    });

    m_btnLogin = pnlLogin->add<kit::Button>(QStringLiteral("btnLogin"));
    m_btnLogin->bind(QStringLiteral("LoginManagement.btnLogin"), [this] { btnLogin(); });
    m_btnLogin->setCaption(QStringLiteral("Ingresar"));
}

// loginOnline passes true before it asks the service, and every way an attempt can end must pass
// false, or the button stays off and btnLogin() turns away each new try.
void LoginManagement::setLoggingIn(bool loggingIn)
{
    // Disabling the button is not enough, because Enter in the password field bypasses it;
    // btnLogin() checks this flag for both.
    m_loggingIn = loggingIn;
    m_btnLogin->setCaption(loggingIn ? QStringLiteral("Ingresando...") : QStringLiteral("Ingresar"));
    m_btnLogin->setInteractable(!loggingIn);
}
