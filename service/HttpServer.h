#pragma once

// The service's HTTP edges, our own: the listening socket, the accept loop, one worker thread
// per connection and the time and size limits of each request. cpp-httplib only parses each
// request, routes it to the handlers and writes the answer (its server's process_request, the
// entry it gives a subclass for streams of its own). So that:
// - one address holds a bounded share of the connections; the rest are closed at accept;
// - a request's head must arrive by a deadline, the whole request within another and a size,
//   so a slow or endless client holds its thread for a bounded time only;
// - a kept-alive connection waits for its next request without waking, and a stop ends every
//   wait at once;
// - a handler can make the service close a connection without answering (a fault the device
//   must survive), or close it right after the answer;
// - the same loop serves plain http and, given a certificate, https;
// - a port that another process (or server) listens on is refused, never shared.

#include "AddressSlots.h"
#include "ConnectionStream.h"
#include "Routes.h"
#include "WorkerPool.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace service {

class TlsContext;

class HttpServer {
public:
    struct Limits {
        // A request's head, from the connection's opening (its first request) or from the
        // request's first byte (the later ones).
        std::chrono::milliseconds headTimeout{5'000};
        std::chrono::milliseconds readTimeout{5'000};      // silence within a request
        std::chrono::milliseconds requestDeadline{10'000}; // a whole request, from its first byte
        std::chrono::milliseconds idleTimeout{5'000};      // a kept-alive connection between requests
        std::chrono::milliseconds writeTimeout{5'000};     // an answer the client does not take in
        size_t requestBytes = (1u << 20) + (64u << 10);    // a whole request, head and body
        size_t bodyBytes = 1u << 20;
        size_t requestsPerConnection = 100;
        size_t connectionsPerAddress = 64; // 0: no limit
        WorkerPool::Limits pool;
    };

    explicit HttpServer(Limits limits, std::shared_ptr<TlsContext> tls = nullptr);
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // Where every route is registered.
    Routes &routes() { return m_routes; }
    // httplib's hooks, passed on. The pre-routing handler sees the head before the body is read.
    void setPreRoutingHandler(httplib::Server::HandlerWithResponse handler);
    void setPostRoutingHandler(httplib::Server::Handler handler);
    void setErrorHandler(httplib::Server::Handler handler);
    void setExceptionHandler(httplib::Server::ExceptionHandler handler);

    // The connection of the request being handled on this thread closes without writing the answer.
    static void dropCurrentConnection();
    // The connection of the request being handled on this thread closes once the answer is written.
    static void closeAfterAnswer();

    // Binds the address (port 0: any free one) and starts accepting; the port, or -1.
    int listen(const std::string &host, int port);
    // Stops accepting, ends every connection's wait at once and waits for their threads.
    void halt();
    // One connection served to its end on this thread, as the workers serve theirs.
    void serveConnection(int fd) { serve(fd, Clock::now()); }

    // Connections open from one address (numeric form, as the log shows it).
    size_t openFrom(const std::string &address) const { return m_slots.held(address); }

private:
    class Engine;

    void acceptLoop();
    void serve(int fd, Clock::time_point opened);
    bool stopping() const;

    const Limits m_limits;
    std::shared_ptr<TlsContext> m_tls;
    std::unique_ptr<Engine> m_engine;
    Routes m_routes;
    httplib::Server::HandlerWithResponse m_preRouting;
    AddressSlots m_slots;
    WorkerPool m_pool;
    int m_listenFd = -1;
    int m_stopFd = -1;
    std::thread m_acceptor;
    std::atomic<bool> m_stopping{false};
};

} // namespace service
