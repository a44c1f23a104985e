/*
 * Drives the push controller against a fake client that answers only when a test tells it to.
 * start() asks for a dependency check; once that completes as available, the controller installs
 * its handlers, subscribes, asks for permission and requests a token. Tokens end up in
 * pushNotificationID and notifications in the information dialog. The captured log is checked too,
 * both for the order of the steps and for never holding a full token.
 */
#include "DataTestSupport.h"

#include "platform/FakePushClient.h"
#include "push/PushNotificationManagement.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/Image.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"
#include "ui/kit/Registry.h"

#include <gtest/gtest.h>

namespace {

using platform::PushStatus;

// The token is 8 + 144 = 152 characters long. The log may show only the first eight, "fcmTok01",
// followed by the length, which is why the tests expect "(152 chars)".
const QString token = QStringLiteral("fcmTok01") + QString(144, QLatin1Char('x'));

// Members are built in declaration order and destroyed in reverse, so push goes away before the
// dialogs, registry and client it may use.
struct PushRoot : datatest::UnitPlatform {
    // The body runs after the members are built, so push is constructed from services before
    // services.push points at the client. It is start() that needs the client in place.
    explicit PushRoot(bool withClient = true)
    {
        if (withClient)
            services.push = &client;
    }
    platform::FakePushClient client;
    kit::Registry registry;
    DialogManagement dialogs{services, registry};
    // Held in an optional so that a test can destroy the controller while the client lives on.
    std::optional<PushNotificationManagement> push{std::in_place, services};

    // A failed ASSERT leaves only this helper, not the test that called it.
    void startAvailable()
    {
        push->start();
        ASSERT_TRUE(client.completeCheck(PushStatus::Available));
    }
    bool shown(const char *path) const { return registry.find(QString::fromLatin1(path))->shown(); }
    QString text(const char *path) const { return registry.get<kit::Label>(QString::fromLatin1(path))->text(); }
    bool logHasFullToken() const
    {
        return log.contains(token);
    }
};

TEST(PushNotificationManagement, AnythingButAvailableOnlyLogsTheError)
{
    // Each status gets a fresh root, because the whole log is compared and must hold the lines of
    // one start only.
    for (auto status : {PushStatus::UnavailableOther, PushStatus::UnavailableMissing, PushStatus::UnavailablePermission}) {
        PushRoot root;
        root.push->start();
        ASSERT_TRUE(root.client.completeCheck(status));
        EXPECT_EQ(root.push->dependencyStatus, status);
        EXPECT_EQ(root.log.lines(), (QStringList{"entre a registrar firebase",
                                                 "Could not resolve all Firebase dependencies: " + platform::name(status)}));
        EXPECT_FALSE(root.client.hasMessageHandler());
        EXPECT_TRUE(root.client.subscriptions().isEmpty());
        // With no token request pending, nothing can set a token later on.
        EXPECT_EQ(root.client.pendingTokenRequests(), 0);
    }
}

TEST(PushNotificationManagement, NoPushClientCountsAsUnavailable)
{
    PushRoot root(false);
    root.push->start();
    // A missing client is reported with the same words as a check that ended in UnavailableOther.
    EXPECT_TRUE(root.log.contains("Could not resolve all Firebase dependencies: UnavailableOther"));
    EXPECT_TRUE(root.push->pushNotificationID.isEmpty());
}

TEST(PushNotificationManagement, AvailableRegistersSubscribesAsksPermissionAndStoresTheToken)
{
    PushRoot root;
    root.startAvailable();
    EXPECT_TRUE(root.client.hasMessageHandler());
    EXPECT_TRUE(root.client.hasTokenHandler());
    EXPECT_EQ(root.client.subscriptions(), QStringList{"all"});
    EXPECT_EQ(root.client.permissionRequests(), 1);
    // The whole list is compared, so a step that is added, dropped or moved fails here.
    EXPECT_EQ(root.log.lines(),
              (QStringList{"entre a registrar firebase", "condiciones dadas para el registro",
                           "Firebase Messaging Initialized", "Permisos concedidos", "Obteniendo token",
                           "Di instrucciones de buscar el token"}));
    EXPECT_TRUE(root.push->pushNotificationID.isEmpty()); // until the request completes

    ASSERT_TRUE(root.client.completeTokenRequest(token));
    EXPECT_EQ(root.push->pushNotificationID, token);
    EXPECT_EQ(root.log.lines().last(), QStringLiteral("GET TOKEN ASYNC fcmTok01\u2026 (152 chars)"));
    EXPECT_FALSE(root.logHasFullToken());
}

TEST(PushNotificationManagement, LastTokenWinsAndAFailedRequestKeepsIt)
{
    PushRoot root;
    root.startAvailable();
    // This token comes through the handler while the request made at start is still unanswered.
    ASSERT_TRUE(root.client.deliverToken(token));
    EXPECT_EQ(root.push->pushNotificationID, token);
    EXPECT_TRUE(root.log.contains("Token recibido"));
    EXPECT_TRUE(root.log.contains("Received Registration Token: fcmTok01\u2026 (152 chars)"));

    // An empty answer stands for a failed request and must not clear the token already delivered.
    ASSERT_TRUE(root.client.completeTokenRequest(std::nullopt));
    EXPECT_EQ(root.push->pushNotificationID, token);
    EXPECT_FALSE(root.logHasFullToken());

    // A token of five characters is shorter than the visible prefix, so plain cutting would log it
    // whole.
    ASSERT_TRUE(root.client.deliverToken("short"));
    EXPECT_EQ(root.push->pushNotificationID, "short");
    EXPECT_FALSE(root.log.contains("Received Registration Token: short"));
}

TEST(PushNotificationManagement, NotificationOpensTheInformationDialogAndDataOnlyShowsNothing)
{
    PushRoot root;
    root.startAvailable();
    // Without a notification part the message is only logged, and its data must not open a dialog.
    ASSERT_TRUE(root.client.deliverMessage(platform::PushMessage{std::nullopt, {{"idTraslado", "5"}}}));
    EXPECT_FALSE(root.shown("DialogManagement/pnlDialogSimple"));
    EXPECT_TRUE(root.log.contains("Received a new message"));

    ASSERT_TRUE(root.client.deliverNotification("Nuevo traslado", "Cama 12 a Rayos"));
    EXPECT_TRUE(root.shown("DialogManagement/pnlDialogSimple"));
    EXPECT_TRUE(root.shown("DialogManagement/pnlDialog"));
    EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Titulo"), "Nuevo traslado");
    EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Text"), "Cama 12 a Rayos");
    EXPECT_EQ(root.registry.get<kit::Image>(u"DialogManagement/pnlDialogSimple/Image")->sprite(),
              root.dialogs.spriteInfo.sprite);
}

TEST(PushNotificationManagement, DestroyRemovesBothHandlersAndLateAnswersAreIgnored)
{
    PushRoot root;
    root.startAvailable();
    // The token request from startAvailable() is still open here, so its answer reaches a callback
    // whose controller no longer exists.
    root.push.reset();
    EXPECT_FALSE(root.client.hasMessageHandler());
    EXPECT_FALSE(root.client.hasTokenHandler());
    EXPECT_TRUE(root.client.completeTokenRequest(token)); // answered after the controller died
}

} // namespace
