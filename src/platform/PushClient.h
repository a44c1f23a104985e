#pragma once

#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

// The push-messaging service's answer to "can this device receive pushes?".
enum class PushStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
QString name(PushStatus status); // "Available", "UnavailableOther", ...

struct PushNotification {
    QString title;
    QString body;
};

struct PushMessage {
    std::optional<PushNotification> notification; // none: a data-only message
    QMap<QString, QString> data;
};

// A push-messaging client. A real client reports from threads of its own; every implementation
// hands each callback to the UI thread before calling it, so callers never see another thread.
class PushClient {
public:
    using MessageHandler = std::function<void(const PushMessage &)>;
    using TokenHandler = std::function<void(const QString &)>;

    virtual ~PushClient() = default;
    virtual void checkDependencies(std::function<void(PushStatus)> done) = 0; // answers later
    virtual void setMessageHandler(MessageHandler handler) = 0;               // an empty one clears
    virtual void setTokenHandler(TokenHandler handler) = 0;
    virtual void subscribe(const QString &topic) = 0;
    virtual void requestPermission() = 0;                                     // the answer is not awaited
    virtual void requestToken(std::function<void(std::optional<QString>)> done) = 0; // none: failed
    void clearHandlers()
    {
        setMessageHandler({});
        setTokenHandler({});
    }
};

} // namespace platform
