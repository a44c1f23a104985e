#include "platform/DesktopPushClient.h"

#include <QTimer>

// The Android build's client sits on the Firebase C++ SDK: google_play_services::CheckAvailability
// (and MakeAvailable) for the check, a messaging::Listener's OnMessage / OnTokenReceived for the
// handlers, messaging::Subscribe("all"), messaging::RequestPermission and messaging::GetToken. Each
// result is posted to the UI thread with QMetaObject::invokeMethod(..., Qt::QueuedConnection).

namespace platform {

void DesktopPushClient::checkDependencies(std::function<void(PushStatus)> done)
{
    QTimer::singleShot(0, &m_alive, [done = std::move(done)] {
        if (done)
            done(PushStatus::UnavailableOther);
    });
}

void DesktopPushClient::requestToken(std::function<void(std::optional<QString>)> done)
{
    QTimer::singleShot(0, &m_alive, [done = std::move(done)] {
        if (done)
            done(std::nullopt);
    });
}

} // namespace platform
