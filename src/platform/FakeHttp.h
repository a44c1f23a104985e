#pragma once

#include "platform/Http.h"

#include <QList>
#include <deque>

namespace platform {

// Test network: records every request in order and keeps it unanswered until the test answers.
// Answers go to the oldest unanswered request unless an index among the unanswered is given.
class FakeHttpClient final : public HttpClient {
public:
    void send(const HttpRequest &request, Done done) override;

    const QList<HttpRequest> &requests() const { return m_requests; } // every request, answered or not
    int pendingCount() const { return int(m_pending.size()); }
    const HttpRequest &pending(int index = 0) const { return m_pending.at(size_t(index)).request; }

    void reply(const HttpResponse &response) { reply(0, response); }
    void reply(int index, const HttpResponse &response);
    void replyStatus(int status, const QByteArray &body = {});
    void fail(const QString &error = QStringLiteral("Connection refused"));

    // The answer a real client gives for this status (the error text for status >= 400).
    static HttpResponse response(int status, const QByteArray &body, const QString &url);

private:
    struct Pending {
        HttpRequest request;
        Done done;
    };
    QList<HttpRequest> m_requests;
    std::deque<Pending> m_pending;
};

} // namespace platform
