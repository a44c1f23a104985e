/*
 * Holds each sent request with its callback until a reply call picks it, then runs that callback
 * synchronously inside the call. replyStatus() and fail() only build a response and pass it to
 * reply(), which takes the request out of the unanswered queue while the full history stays. With
 * nothing waiting, a critical line is logged and no callback runs.
 */
#include "platform/FakeHttp.h"

#include <QtDebug>

namespace platform {

namespace {

QString reasonPhrase(int status)
{
    switch (status) {
    case 400: return QStringLiteral("Bad Request");
    case 401: return QStringLiteral("Unauthorized");
    case 403: return QStringLiteral("Forbidden");
    case 404: return QStringLiteral("Not Found");
    case 405: return QStringLiteral("Method Not Allowed");
    case 409: return QStringLiteral("Conflict");
    case 500: return QStringLiteral("Internal Server Error");
    case 502: return QStringLiteral("Bad Gateway");
    case 503: return QStringLiteral("Service Unavailable");
    default: return QString();
    }
}

} // namespace

void FakeHttpClient::send(const HttpRequest &request, Done done)
{
    m_requests.append(request);
    m_pending.push_back({request, std::move(done)});
}

void FakeHttpClient::reply(int index, const HttpResponse &response)
{
    // The index counts unanswered requests only: with three waiting, answering 0 makes the former
    // 1 the new 0.
    if (index < 0 || size_t(index) >= m_pending.size()) {
        qCritical("FakeHttpClient: no unanswered request %d to answer", index);
        return;
    }
    // Taken out first: the callback may send the next request.
    Pending answered = std::move(m_pending[size_t(index)]);
    m_pending.erase(m_pending.begin() + index);
    if (answered.done)
        answered.done(response);
}

void FakeHttpClient::replyStatus(int status, const QByteArray &body)
{
    // Needed ahead of reply()'s own check, because front() on an empty deque is undefined.
    if (m_pending.empty()) {
        qCritical("FakeHttpClient: no unanswered request to answer");
        return;
    }
    reply(response(status, body, m_pending.front().request.url));
}

void FakeHttpClient::fail(const QString &error)
{
    // completed stays false and status 0, which marks a transport failure.
    HttpResponse failure;
    failure.error = error;
    reply(failure);
}

HttpResponse FakeHttpClient::response(int status, const QByteArray &body, const QString &url)
{
    HttpResponse answer;
    answer.completed = true;
    answer.status = status;
    answer.body = body;
    // 404 ends the text with "Not Found"; 418, absent from the table, leaves nothing after the
    // colon.
    if (status >= 400)
        answer.error = QStringLiteral("Error transferring %1 - server replied: %2").arg(url, reasonPhrase(status));
    return answer;
}

} // namespace platform
