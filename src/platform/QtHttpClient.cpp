#include "platform/QtHttpClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <memory>

namespace platform {

namespace {

// What arrived of one answer. Qt's own buffer is kept small and emptied into `body` as bytes
// come, so the limit is checked on everything held, never after the fact.
struct Arrival {
    QByteArray body;
    qint64 tooLarge = 0; // the limit an answer passed, or 0
    bool timedOut = false;
};

constexpr qint64 replyBufferBytes = 256 << 10;

HttpResponse outcomeOf(QNetworkReply *reply, Arrival &arrival, qint64 timeoutMs)
{
    if (arrival.tooLarge > 0) {
        HttpResponse refused;
        refused.error = QStringLiteral("The answer from %1 is larger than %2 bytes and was not taken in")
                            .arg(reply->url().toString(), QString::number(arrival.tooLarge));
        return refused;
    }
    HttpResponse out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isReadable()) // an aborted reply is closed
        arrival.body += reply->readAll();
    out.body = std::move(arrival.body);
    out.location = QString::fromUtf8(reply->rawHeader("Location"));
    const bool failed = reply->error() != QNetworkReply::NoError;
    // An answer cut off halfway is no answer: only a full one, or an error status, completed.
    out.completed = out.status > 0 && (!failed || out.status >= 400);
    if (!out.completed)
        out.status = 0;
    if (failed) {
        out.error = reply->errorString();
        if (arrival.timedOut || reply->error() == QNetworkReply::OperationCanceledError)
            out.error += QStringLiteral(" (no answer within %1 ms)").arg(timeoutMs);
    }
    return out;
}

} // namespace

QtHttpClient::QtHttpClient()
{
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

void QtHttpClient::send(const HttpRequest &request, Done done)
{
    QNetworkRequest qrequest{QUrl(request.url)};
    const qint64 timeoutMs = std::max<qint64>(1, request.timeout.count());
    qrequest.setTransferTimeout(int(std::min<qint64>(timeoutMs, std::numeric_limits<int>::max())));
    if (!request.headerName.isEmpty())
        qrequest.setRawHeader(request.headerName, request.headerValue);
    if (!request.authorization.isEmpty())
        qrequest.setRawHeader(QByteArrayLiteral("Authorization"), request.authorization);

    const QByteArray verb = request.method.toUtf8();
    QNetworkReply *reply = (verb == "GET" && request.body.isEmpty())
        ? m_manager.get(qrequest)
        : m_manager.sendCustomRequest(qrequest, verb, request.body);

    // Qt's transfer time-out restarts with every byte; this guard bounds the whole exchange.
    auto *guard = new QTimer(reply);
    guard->setSingleShot(true);
    auto arrival = std::make_shared<Arrival>();
    QObject::connect(guard, &QTimer::timeout, reply, [reply, arrival] {
        arrival->timedOut = true;
        reply->abort();
    });
    guard->start(std::chrono::milliseconds(timeoutMs));

    // Cut off as soon as the announced or the received length passes the limit.
    reply->setReadBufferSize(replyBufferBytes);
    const qint64 max = request.maxAnswerBytes > 0 ? std::min(request.maxAnswerBytes, m_maxAnswerBytes) : m_maxAnswerBytes;
    const auto limit = [reply, arrival, max](qint64 bytes) {
        if (bytes > max && arrival->tooLarge == 0) {
            arrival->tooLarge = max;
            arrival->body = QByteArray();
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, arrival, limit, max] {
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (!known)
            return;
        limit(announced);
        // Room for the whole answer at once: grown as it comes, it would pass through twice its size.
        if (announced <= max && announced > arrival->body.capacity())
            arrival->body.reserve(announced);
    });
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, arrival, limit] {
        if (arrival->tooLarge)
            return;
        arrival->body += reply->readAll();
        limit(arrival->body.size());
    });

    auto answered = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::finished, &m_alive,
                     [reply, guard, arrival, answered, timeoutMs, done = std::move(done)] {
                         if (*answered)
                             return;
                         *answered = true;
                         guard->stop();
                         HttpResponse outcome = outcomeOf(reply, *arrival, timeoutMs);
                         reply->deleteLater();
                         if (done)
                             done(std::move(outcome));
                     });
}

} // namespace platform
