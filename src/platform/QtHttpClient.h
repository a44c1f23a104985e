#pragma once

#include "platform/Http.h"

#include <QNetworkAccessManager>
#include <QObject>

namespace platform {

// HTTP over one QNetworkAccessManager on the UI event loop. Redirects are not followed (a 3xx is
// handed back as it came), so a write never travels on to another host. The time-out covers the
// whole exchange, also a server that accepts the connection and never answers. An answer longer
// than the limit is cut off as it arrives and counts as a failed exchange, so no answer can take
// more memory than that.
class QtHttpClient final : public HttpClient {
public:
    static constexpr qint64 DefaultMaxAnswerBytes = qint64(64) << 20; // the largest hospital's catalogue fits

    QtHttpClient();
    void send(const HttpRequest &request, Done done) override;
    void setMaxAnswerBytes(qint64 bytes) { m_maxAnswerBytes = bytes; }

private:
    QNetworkAccessManager m_manager;
    qint64 m_maxAnswerBytes = DefaultMaxAnswerBytes;
    QObject m_alive; // destroyed first: answers in flight never reach callers of a gone client
};

} // namespace platform
