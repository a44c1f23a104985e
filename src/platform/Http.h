#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>

namespace platform {

struct HttpRequest {
    QString method = QStringLiteral("GET");
    QString url;
    QByteArray body;
    QByteArray headerName;  // one header, or none when empty
    QByteArray headerValue;
    QByteArray authorization; // the Authorization header's value, or none when empty
    std::chrono::milliseconds timeout{90'000}; // for the whole exchange
    qint64 maxAnswerBytes = 0; // a longer answer is cut off and fails; 0: the client's own limit
};

struct HttpResponse {
    bool completed = false; // false: transport failure (refused, time-out, name, TLS ...)
    int status = 0;
    QByteArray body;
    QString error;          // the client's description of a failure, empty on success
    QString location;       // the Location header, as a redirect (never followed) gives it
    bool failed() const { return !completed || status >= 400; }
};

// Asynchronous on the UI event loop: done runs later, on the same thread, exactly once. The answer
// is handed over, so a large body can be let go as soon as its reader is done with it.
class HttpClient {
public:
    using Done = std::function<void(HttpResponse)>;
    virtual ~HttpClient() = default;
    virtual void send(const HttpRequest &request, Done done) = 0;
};

} // namespace platform
