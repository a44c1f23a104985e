/*
 * Reads from the service with GET requests and reports how each one went. GetData wraps its text
 * callback and hands over to GetBody, which forms the URL, adds the device's current token and
 * sends. The response then goes to finish(), which logs it and chooses between the error text and
 * the body. A 401 is also shown to the device session before that, so the session can notice that
 * its token was refused.
 */
#include "DataManagement.h"

#include "DeviceSession.h"
#include "HttpOutcome.h"
#include "ServiceUrl.h"
#include "platform/Log.h"

namespace server {

DataManagement::DataManagement(platform::Services &services, QString serviceUrl)
    : ServiceUrlSP(withoutTrailingSlash(std::move(serviceUrl))), m_services(services)
{
}

DataManagement::~DataManagement() = default;

void DataManagement::GetData(const QString &url, TextCallback onComplete, TextCallback onError)
{
    BodyCallback asText;
    // An empty onComplete leaves asText empty as well, so the test in finish() skips it; a wrapper
    // around an empty std::function would throw when called.
    if (onComplete)
        asText = [onComplete = std::move(onComplete)](QByteArray body) { onComplete(QString::fromUtf8(body)); };
    GetBody(url, std::move(asText), std::move(onError));
}

void DataManagement::GetBody(const QString &url, BodyCallback onComplete, TextCallback onError, qint64 maxBytes)
{
    QString why;
    const std::optional<QUrl> formed = urlUnder(ServiceUrlSP, url, &why);
    platform::HttpRequest request;
    request.method = QStringLiteral("GET");
    // A URL that could not be formed is still joined as plain text, so that the log and the error
    // can name what was asked for.
    request.url = formed ? formed->toString(QUrl::FullyEncoded) : ServiceUrlSP + url;
    request.timeout = m_timeout;
    request.maxAnswerBytes = maxBytes;
    if (auto *device = DeviceSession::Instance())
        request.authorization = device->authorization();
    m_services.log.line(QStringLiteral("Calling: ") + request.url);
    if (!formed) {
        platform::HttpResponse refused;
        refused.error = QStringLiteral("The request cannot be formed: ") + why;
        finish(request.url, refused, maxBytes, onComplete, onError);
        return;
    }

    auto watch = m_life.watch();
    ++m_inFlight;
    // The Authorization is kept with the request because the device may hold another token by the
    // time the answer comes, and noteAnswer() compares the two.
    auto done = [this, watch, maxBytes, requestUrl = request.url, sent = request.authorization,
                 onComplete = std::move(onComplete), onError = std::move(onError)](platform::HttpResponse response) {
        if (!LifeToken::alive(watch))
            return;
        // Lowered before the callbacks run, so one that looks at readsInFlight() no longer counts
        // its own read.
        --m_inFlight;
        if (auto *device = DeviceSession::Instance())
            device->noteAnswer(sent, response);
        finish(requestUrl, std::move(response), maxBytes, onComplete, onError);
    };
    try {
        m_services.http.send(request, std::move(done));
    } catch (const std::exception &e) {
        // The client refused to form the request: the caller still hears one failure.
        --m_inFlight;
        platform::HttpResponse refused;
        refused.error = QString::fromUtf8(e.what());
        finish(request.url, refused, maxBytes, onComplete, onError);
    }
}

void DataManagement::finish(const QString &url, platform::HttpResponse response, qint64 maxBytes,
                            const BodyCallback &onComplete, const TextCallback &onError)
{
    platform::Log &log = m_services.log;
    // Whatever the client let through, a list longer than its cap is not taken.
    const bool tooLarge = maxBytes > 0 && response.body.size() > maxBytes && !response.failed();
    // A failed response keeps its own error text, since tooLarge is set only for one that did not
    // fail. With maxBytes at 1000 a body of 1000 bytes passes and one of 1001 does not; 0 means no
    // cap.
    if (response.failed() || tooLarge) {
        const QString error = tooLarge ? QStringLiteral("The answer from %1 is larger than %2 bytes and was not taken in")
                                             .arg(url, QString::number(maxBytes))
                                       : errorText(response);
        log.line(QStringLiteral("ERROR: ") + error);
        if (onError)
            runGuarded(log, QStringLiteral("Read error callback for ") + url, [&] { onError(error); });
        return;
    }
    log.line(QStringLiteral("OK: ") + url);
    if (onComplete)
        runGuarded(log, QStringLiteral("Read callback for ") + url, [&] { onComplete(std::move(response.body)); });
}

} // namespace server
