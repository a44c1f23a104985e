#pragma once

#include "platform/PushClient.h"
#include "platform/Registered.h"
#include "platform/Services.h"
#include "server/LifeToken.h"

#include <QString>

// Registers the device for pushes and keeps its registration token, which the login copies into
// the bearer's record. A push that carries a notification is shown as an information dialog;
// pushes never load data themselves. Without a push client (or when its dependency check fails)
// the application simply works without pushes.
class PushNotificationManagement : public platform::Registered<PushNotificationManagement> {
public:
    explicit PushNotificationManagement(platform::Services &services);
    ~PushNotificationManagement(); // OnDestroy

    // When the screen starts: the dependency check, then InitializeFirebase when it succeeds.
    void start();

    void InitializeFirebase();
    void OnTokenReceived(const QString &token);
    void OnMessageReceived(const platform::PushMessage &message);
    void OnDestroy();

    platform::PushStatus dependencyStatus = platform::PushStatus::UnavailableOther;
    QString pushNotificationID;

    // A token as the log may show it: its first 8 characters and its length, never the whole.
    static QString shortToken(const QString &token);

private:
    void onDependencyCheck(platform::PushStatus status);
    void requestToken();

    platform::Services &m_services;
    bool m_registered = false;
    server::LifeToken m_life;
};
