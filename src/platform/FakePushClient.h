#pragma once

#include "platform/PushClient.h"

#include <QStringList>
#include <deque>

namespace platform {

// Test double, also driven by the scenario runner's push steps: nothing answers until the test
// says so, and every call is recorded.
class FakePushClient final : public PushClient {
public:
    void checkDependencies(std::function<void(PushStatus)> done) override;
    void setMessageHandler(MessageHandler handler) override { m_onMessage = std::move(handler); }
    void setTokenHandler(TokenHandler handler) override { m_onToken = std::move(handler); }
    void subscribe(const QString &topic) override { m_subscriptions.append(topic); }
    void requestPermission() override { ++m_permissionRequests; }
    void requestToken(std::function<void(std::optional<QString>)> done) override;

    // Each answers the oldest waiting request; false when none waits (or no handler is set).
    bool completeCheck(PushStatus status);
    bool completeTokenRequest(const std::optional<QString> &token);
    bool deliverMessage(const PushMessage &message);
    bool deliverNotification(const QString &title, const QString &body, const QMap<QString, QString> &data = {});
    bool deliverToken(const QString &token);

    int pendingChecks() const { return int(m_checks.size()); }
    int pendingTokenRequests() const { return int(m_tokenRequests.size()); }
    const QStringList &subscriptions() const { return m_subscriptions; }
    int permissionRequests() const { return m_permissionRequests; }
    bool hasMessageHandler() const { return bool(m_onMessage); }
    bool hasTokenHandler() const { return bool(m_onToken); }

private:
    std::deque<std::function<void(PushStatus)>> m_checks;
    std::deque<std::function<void(std::optional<QString>)>> m_tokenRequests;
    MessageHandler m_onMessage;
    TokenHandler m_onToken;
    QStringList m_subscriptions;
    int m_permissionRequests = 0;
};

} // namespace platform
