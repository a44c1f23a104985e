#pragma once

// cpp-httplib's server with its connections served by our own loop and stream, so that:
// - a handler can make the service close a connection without answering (a fault the device
//   must survive), or close it right after the answer;
// - one request must arrive whole within a deadline and a size, so a slow or endless client
//   holds its thread for a bounded time only;
// - a kept-alive connection waits for its next request without waking, and a stop ends the
//   wait at once;
// - the same loop serves plain http and, given a certificate, https;
// - a port that another process (or server) listens on is refused, never shared.

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>

namespace service {

class TlsContext;

class HttpServer : public httplib::Server {
public:
    struct Limits {
        std::chrono::milliseconds readTimeout{5'000};     // silence within a request
        std::chrono::milliseconds requestDeadline{10'000}; // a whole request, from its first byte
        size_t requestBytes = (1u << 20) + (64u << 10);    // a whole request, head and body
    };

    explicit HttpServer(Limits limits, std::shared_ptr<TlsContext> tls = nullptr);
    ~HttpServer() override;

    // The connection of the request being handled on this thread closes without writing the answer.
    static void dropCurrentConnection();
    // The connection of the request being handled on this thread closes once the answer is written.
    static void closeAfterAnswer();

    // Binds the address (port 0: any free one) with room for many connections arriving at once;
    // the port, or -1.
    int bind(const std::string &host, int port);
    // Stops the listener and ends every connection's wait at once.
    void halt();
    // One connection served to its end on this thread, as the listener's workers serve theirs.
    void serveConnection(socket_t sock) { process_and_close_socket(sock); }

private:
    bool process_and_close_socket(socket_t sock) override;
    bool stopping() const { return svr_sock_ == INVALID_SOCKET; }

    const Limits m_limits;
    std::shared_ptr<TlsContext> m_tls;
    int m_stopFd = -1;
};

} // namespace service
