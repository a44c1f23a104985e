/*
 * Plays the push service by hand: dependency checks and token requests wait in two separate queues
 * until a complete call answers the oldest. Messages and tokens go straight to the handler set at
 * that moment and are not kept, so without a handler the call returns false and the item is
 * dropped.
 */
#include "platform/FakePushClient.h"

namespace platform {

namespace {

// Taken off the queue before the call: the callback may ask again.
template <class Queue, class Value>
bool answerOldest(Queue &queue, const Value &value)
{
    if (queue.empty())
        return false;
    auto done = std::move(queue.front());
    queue.pop_front();
    // A request made with an empty callback still uses up its place and counts as answered.
    if (done)
        done(value);
    return true;
}

} // namespace

void FakePushClient::checkDependencies(std::function<void(PushStatus)> done)
{
    m_checks.push_back(std::move(done));
}

void FakePushClient::requestToken(std::function<void(std::optional<QString>)> done)
{
    m_tokenRequests.push_back(std::move(done));
}

bool FakePushClient::completeCheck(PushStatus status)
{
    return answerOldest(m_checks, status);
}

bool FakePushClient::completeTokenRequest(const std::optional<QString> &token)
{
    return answerOldest(m_tokenRequests, token);
}

bool FakePushClient::deliverMessage(const PushMessage &message)
{
    if (!m_onMessage)
        return false;
    auto handler = m_onMessage; // the handler may clear itself
    handler(message);
    return true;
}

bool FakePushClient::deliverNotification(const QString &title, const QString &body, const QMap<QString, QString> &data)
{
    return deliverMessage(PushMessage{PushNotification{title, body}, data});
}

bool FakePushClient::deliverToken(const QString &token)
{
    if (!m_onToken)
        return false;
    auto handler = m_onToken;
    handler(token);
    return true;
}

} // namespace platform
