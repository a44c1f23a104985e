/*
 * Brings push messaging up in steps and holds the resulting token in pushNotificationID. start
 * runs the dependency check, and an Available status leads to InitializeFirebase, which installs
 * the handlers, subscribes, asks permission and requests a token. The token arrives by two ways,
 * the answer to requestToken and the token handler, and the later arrival overwrites the earlier.
 * Callbacks capture this together with a watch on m_life, which they test before touching the
 * object.
 */
#include "push/PushNotificationManagement.h"

#include "platform/Log.h"
#include "ui/dialogs/DialogManagement.h"

using platform::PushStatus;

PushNotificationManagement::PushNotificationManagement(platform::Services &services) : m_services(services) {}

PushNotificationManagement::~PushNotificationManagement()
{
    // Handlers given to the client capture this, so they are cleared while the members still
    // exist.
    OnDestroy();
}

void PushNotificationManagement::start()
{
    m_services.log.line(QStringLiteral("entre a registrar firebase"));
    if (!m_services.push) {
        // A null client takes the same path as a failed check, so dependencyStatus is set and the
        // failure logged in one place.
        onDependencyCheck(PushStatus::UnavailableOther);
        return;
    }
    const auto watch = m_life.watch();
    m_services.push->checkDependencies([this, watch](PushStatus status) {
        if (server::LifeToken::alive(watch))
            onDependencyCheck(status);
    });
}

void PushNotificationManagement::onDependencyCheck(PushStatus status)
{
    // Stored before the test, so a failed status stays readable after the early return.
    dependencyStatus = status;
    if (status != PushStatus::Available) {
        m_services.log.error(QStringLiteral("Could not resolve all Firebase dependencies: ") + platform::name(status));
        return;
    }
    m_services.log.line(QStringLiteral("condiciones dadas para el registro"));
    InitializeFirebase();
}

void PushNotificationManagement::InitializeFirebase()
{
    auto *client = m_services.push;
    if (!client)
        return;
    // The client calls these on the UI thread; the watch keeps a late call from a dead controller.
    const auto watch = m_life.watch();
    // Both handlers go in before subscribe and requestToken, so a message or token that follows at
    // once finds its receiver.
    client->setMessageHandler([this, watch](const platform::PushMessage &message) {
        if (server::LifeToken::alive(watch))
            OnMessageReceived(message);
    });
    client->setTokenHandler([this, watch](const QString &token) {
        if (server::LifeToken::alive(watch))
            OnTokenReceived(token);
    });
    // Tells OnDestroy that there are handlers to clear; it stays false when the client is null or
    // the check failed.
    m_registered = true;
    client->subscribe(QStringLiteral("all"));
    m_services.log.line(QStringLiteral("Firebase Messaging Initialized"));
    client->requestPermission();
    m_services.log.line(QStringLiteral("Permisos concedidos"));
    requestToken();
    m_services.log.line(QStringLiteral("Di instrucciones de buscar el token"));
}

void PushNotificationManagement::requestToken()
{
    m_services.log.line(QStringLiteral("Obteniendo token"));
    const auto watch = m_life.watch();
    // The pointer is used without a test: InitializeFirebase, the caller, has already returned on
    // a null client.
    m_services.push->requestToken([this, watch](const std::optional<QString> &token) {
        if (!server::LifeToken::alive(watch))
            return;
        if (!token || token->isEmpty()) {
            // The last token received stays; the next refresh from the client brings a new one.
            m_services.log.error(QStringLiteral("GET TOKEN ASYNC failed: no token"));
            return;
        }
        m_services.log.line(QStringLiteral("GET TOKEN ASYNC ") + shortToken(*token));
        pushNotificationID = *token;
    });
}

void PushNotificationManagement::OnTokenReceived(const QString &token)
{
    m_services.log.line(QStringLiteral("Token recibido"));
    m_services.log.line(QStringLiteral("Received Registration Token: ") + shortToken(token));
    // Reaches the server with the bearer's record at the next login, not from here.
    pushNotificationID = token;
}

void PushNotificationManagement::OnMessageReceived(const platform::PushMessage &message)
{
    m_services.log.line(QStringLiteral("Received a new message"));
    if (!message.notification)
        return; // data only: the board's refresh brings whatever changed
    // With no dialog manager instance the notification leaves just its log line.
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::INFO, message.notification->title,
                                  message.notification->body);
}

void PushNotificationManagement::OnDestroy()
{
    // Clearing the flag below makes a second call harmless, as when OnDestroy is called directly
    // and the destructor runs it again.
    if (!m_registered || !m_services.push)
        return;
    m_services.push->clearHandlers();
    m_registered = false;
}

QString PushNotificationManagement::shortToken(const QString &token)
{
    // Short tokens are not shown at all: eight characters of them would be most of the secret.
    const QString start = token.size() > 16 ? token.left(8) : QString();
    // A 20-character token shows 8 characters, the ellipsis and "(20 chars)"; one of 16 shows no
    // characters of its own. arg applies to the literal alone, so a "%1" inside the token is left
    // as it is.
    return start + QStringLiteral("\u2026 (%1 chars)").arg(token.size());
}
