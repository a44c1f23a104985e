#pragma once

#include "platform/PushClient.h"

#include <QObject>

namespace platform {

// This machine has no push service: the dependency check answers UnavailableOther on the next
// loop turn, a token request answers none, and no message ever arrives.
class DesktopPushClient final : public PushClient {
public:
    void checkDependencies(std::function<void(PushStatus)> done) override;
    void setMessageHandler(MessageHandler) override {}
    void setTokenHandler(TokenHandler) override {}
    void subscribe(const QString &) override {}
    void requestPermission() override {}
    void requestToken(std::function<void(std::optional<QString>)> done) override;

private:
    QObject m_alive; // pending answers die with the client
};

} // namespace platform
