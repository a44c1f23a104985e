/*
 * Reads text from the service with GET requests. GetData joins the base URL and the path, logs the
 * address and gives the request to the HTTP client; the response comes to finish, which picks the
 * success or the error callback. A life token guards the wait, so an answer that arrives after
 * this object is gone is dropped.
 */
#include "DataManagement.h"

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
    QString why;
    const std::optional<QUrl> formed = urlUnder(ServiceUrlSP, url, &why);
    platform::HttpRequest request;
    request.method = QStringLiteral("GET");
    // The plain concatenation serves only the log texts: an address that could not be formed is
    // never sent.
    request.url = formed ? formed->toString(QUrl::FullyEncoded) : ServiceUrlSP + url;
    request.timeout = m_timeout;
    m_services.log.line(QStringLiteral("Calling: ") + request.url);
    if (!formed) {
        platform::HttpResponse refused;
        refused.error = QStringLiteral("The request cannot be formed: ") + why;
        finish(request.url, refused, onComplete, onError);
        return;
    }

    // The lambda holds a bare this, so the watch must be tested before a member is touched.
    auto watch = m_life.watch();
    auto done = [this, watch, requestUrl = request.url, onComplete = std::move(onComplete),
                 onError = std::move(onError)](const platform::HttpResponse &response) {
        if (LifeToken::alive(watch))
            finish(requestUrl, response, onComplete, onError);
    };
    try {
        m_services.http.send(request, std::move(done));
    } catch (const std::exception &e) {
        // The client refused to form the request: the caller still hears one failure.
        platform::HttpResponse refused;
        refused.error = QString::fromUtf8(e.what());
        finish(request.url, refused, onComplete, onError);
    }
}

void DataManagement::finish(const QString &url, const platform::HttpResponse &response, const TextCallback &onComplete,
                            const TextCallback &onError)
{
    platform::Log &log = m_services.log;
    if (response.failed()) {
        const QString error = errorText(response);
        log.line(QStringLiteral("ERROR: ") + error);
        // The failure is logged above even when no callback was given; runGuarded keeps a throwing
        // one from unwinding into the code that delivered the response.
        if (onError)
            runGuarded(log, QStringLiteral("Read error callback for ") + url, [&] { onError(error); });
        return;
    }
    log.line(QStringLiteral("OK: ") + url);
    if (onComplete) {
        const QString body = QString::fromUtf8(response.body);
        runGuarded(log, QStringLiteral("Read callback for ") + url, [&] { onComplete(body); });
    }
}

} // namespace server
