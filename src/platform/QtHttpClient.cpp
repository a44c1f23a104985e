#include "platform/QtHttpClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <memory>

namespace platform {

namespace {

HttpResponse outcomeOf(QNetworkReply *reply, bool timedOut, qint64 timeoutMs)
{
    HttpResponse out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = reply->isReadable() ? reply->readAll() : QByteArray(); // an aborted reply is closed
    out.location = QString::fromUtf8(reply->rawHeader("Location"));
    const bool failed = reply->error() != QNetworkReply::NoError;
    // An answer cut off halfway is no answer: only a full one, or an error status, completed.
    out.completed = out.status > 0 && (!failed || out.status >= 400);
    if (!out.completed)
        out.status = 0;
    if (failed) {
        out.error = reply->errorString();
        if (timedOut || reply->error() == QNetworkReply::OperationCanceledError)
            out.error += QStringLiteral(" (no answer within %1 ms)").arg(timeoutMs);
    }
    return out;
}

} // namespace

QtHttpClient::QtHttpClient()
{
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

void QtHttpClient::send(const HttpRequest &request, std::function<void(const HttpResponse &)> done)
{
    QNetworkRequest qrequest{QUrl(request.url)};
    const qint64 timeoutMs = std::max<qint64>(1, request.timeout.count());
    qrequest.setTransferTimeout(int(std::min<qint64>(timeoutMs, std::numeric_limits<int>::max())));
    if (!request.headerName.isEmpty())
        qrequest.setRawHeader(request.headerName, request.headerValue);

    const QByteArray verb = request.method.toUtf8();
    QNetworkReply *reply = (verb == "GET" && request.body.isEmpty())
        ? m_manager.get(qrequest)
        : m_manager.sendCustomRequest(qrequest, verb, request.body);

    // Qt's transfer time-out restarts with every byte; this guard bounds the whole exchange.
    auto *guard = new QTimer(reply);
    guard->setSingleShot(true);
    auto timedOut = std::make_shared<bool>(false);
    QObject::connect(guard, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    guard->start(std::chrono::milliseconds(timeoutMs));

    auto answered = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::finished, &m_alive,
                     [reply, guard, timedOut, answered, timeoutMs, done = std::move(done)] {
                         if (*answered)
                             return;
                         *answered = true;
                         guard->stop();
                         const HttpResponse outcome = outcomeOf(reply, *timedOut, timeoutMs);
                         reply->deleteLater();
                         if (done)
                             done(outcome);
                     });
}

} // namespace platform
