#pragma once

#include "platform/Http.h"

#include <QNetworkAccessManager>
#include <QObject>

namespace platform {

// HTTP over one QNetworkAccessManager on the UI event loop. Redirects are not followed (a 3xx is
// handed back as it came), so a write never travels on to another host. The time-out covers the
// whole exchange, also a server that accepts the connection and never answers.
class QtHttpClient final : public HttpClient {
public:
    QtHttpClient();
    void send(const HttpRequest &request, std::function<void(const HttpResponse &)> done) override;

private:
    QNetworkAccessManager m_manager;
    QObject m_alive; // destroyed first: answers in flight never reach callers of a gone client
};

} // namespace platform
