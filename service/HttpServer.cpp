/*
 * Accepts connections and runs httplib's request handling on them, with its own limits on time,
 * size and connections per address. One acceptor thread hands each socket to a pool job, and that
 * job serves the connection's requests in turn over a single ConnectionStream. While it does, the
 * stream is the current one, so handlers that httplib calls can mark their own connection to be
 * dropped or closed. An eventfd written at stop wakes the acceptor and the waits that watch it.
 * Handlers are stored without a lock, so set them before listen().
 */
#include "HttpServer.h"

#include "ServiceLog.h"
#include "TlsContext.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace service {

// The using line makes httplib's protected process_request public, so serve() can run one request
// at a time on a stream of our own.
class HttpServer::Engine final : public httplib::Server {
public:
    using httplib::Server::process_request;
};

namespace {

void setTimeout(int fd, int option, std::chrono::milliseconds timeout)
{
    timeval tv{};
    // Whole seconds and the rest in microseconds: 1500 ms gives 1 and 500000. The kernel takes 0
    // in both as no time-out at all.
    tv.tv_sec = timeout.count() / 1000;
    tv.tv_usec = (timeout.count() % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof(tv));
}

// Numeric form only, so the acceptor thread never waits on a name lookup. Empty when the address
// cannot be converted.
std::string numericHost(const sockaddr_storage &address, socklen_t length)
{
    char host[NI_MAXHOST] = {};
    if (::getnameinfo(reinterpret_cast<const sockaddr *>(&address), length, host, sizeof(host), nullptr, 0, NI_NUMERICHOST) != 0)
        return {};
    return host;
}

// Tries the resolved addresses in order and keeps the first that binds and listens; -1 when none
// does.
int listeningSocket(const std::string &host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (const addrinfo *a = found; a && fd < 0; a = a->ai_next) {
        // Non-blocking, so accept4 returns at once if a connection that poll reported is gone by
        // then.
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        // Not SO_REUSEPORT: it lets a second service listen on the same port and take half of
        // the requests into another database.
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        // With V6ONLY off, a socket bound to :: takes IPv4 clients too.
        if (a->ai_family == AF_INET6) {
            const int no = 0;
            ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof(no));
        }
        // A burst of phones reconnecting at once waits in a wide queue, not on retransmitted
        // handshakes.
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
            ::close(fd);
            // Back to -1 so the loop goes on to the next address, and so a closed descriptor is
            // not returned after the last one.
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

// Asks the socket itself, so a listen on port 0 reports the port the kernel picked.
int boundPort(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return -1;
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port);
    return ntohs(reinterpret_cast<const sockaddr_in6 &>(address).sin6_port);
}

} // namespace

HttpServer::HttpServer(Limits limits, std::shared_ptr<TlsContext> tls)
    : m_limits(limits), m_tls(std::move(tls)), m_engine(std::make_unique<Engine>()), m_routes(*m_engine),
      m_slots(limits.connectionsPerAddress), m_pool(limits.pool)
{
    m_stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Only the Keep-Alive header of the answers reads these: the loop below keeps to them.
    m_engine->set_keep_alive_max_count(limits.requestsPerConnection);
    // Whole seconds, rounded down but at least 1: 2500 ms is announced as 2, 400 ms as 1.
    m_engine->set_keep_alive_timeout(std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(limits.idleTimeout).count()));
    m_engine->set_payload_max_length(limits.bodyBytes);
    // Runs once the head is parsed, which is how the stream learns of it. m_preRouting is looked
    // up at each request, so setting a handler does not displace the headArrived() call.
    m_engine->set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
        if (ConnectionStream *stream = ConnectionStream::current())
            stream->headArrived();
        return m_preRouting ? m_preRouting(req, res) : httplib::Server::HandlerResponse::Unhandled;
    });
}

HttpServer::~HttpServer()
{
    // Threads still poll m_stopFd until halt() has ended them, so it is closed only afterwards.
    halt();
    ::close(m_stopFd);
}

void HttpServer::setPreRoutingHandler(httplib::Server::HandlerWithResponse handler)
{
    m_preRouting = std::move(handler);
}

void HttpServer::setPostRoutingHandler(httplib::Server::Handler handler)
{
    m_engine->set_post_routing_handler(std::move(handler));
}

void HttpServer::setErrorHandler(httplib::Server::Handler handler)
{
    m_engine->set_error_handler(std::move(handler));
}

void HttpServer::setExceptionHandler(httplib::Server::ExceptionHandler handler)
{
    m_engine->set_exception_handler(std::move(handler));
}

// For use inside a handler; does nothing when no request is being served. serve() then ends the
// connection without a TLS goodbye.
void HttpServer::dropCurrentConnection()
{
    if (ConnectionStream *stream = ConnectionStream::current())
        stream->dropAnswer();
}

void HttpServer::closeAfterAnswer()
{
    if (ConnectionStream *stream = ConnectionStream::current())
        stream->closeAfterAnswer();
}

// Returns the bound port at once, while accepting goes on in its own thread. Refused when already
// listening, and after halt(), since m_stopping is never cleared.
int HttpServer::listen(const std::string &host, int port)
{
    if (m_listenFd >= 0 || stopping())
        return -1;
    m_listenFd = listeningSocket(host, port);
    if (m_listenFd < 0)
        return -1;
    const int bound = boundPort(m_listenFd);
    m_acceptor = std::thread([this] { acceptLoop(); });
    return bound;
}

bool HttpServer::stopping() const
{
    return m_stopping.load();
}

// The order matters: the flag is set before the wake-up, so a woken thread sees it; the acceptor
// is joined before the pool shuts down, so no job is queued late; the listening socket, which the
// acceptor polls, goes last.
void HttpServer::halt()
{
    m_stopping = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_stopFd, &one, sizeof(one));
    if (m_acceptor.joinable())
        m_acceptor.join();
    m_pool.shutdown();
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
    }
}

void HttpServer::acceptLoop()
{
    auto lastShortage = Clock::time_point();
    while (!stopping()) {
        pollfd p[2] = {{m_listenFd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 || p[1].revents != 0 || p[0].revents == 0)
            continue;
        sockaddr_storage peer{};
        socklen_t length = sizeof(peer);
        const int fd = ::accept4(m_listenFd, reinterpret_cast<sockaddr *>(&peer), &length, SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors or memory: the connection waits in the queue for a moment.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                if (Clock::now() - lastShortage > std::chrono::seconds(10))
                    qCWarning(lcService).noquote() << "cannot accept connections:" << std::strerror(errno);
                // Moved at every failure, so a shortage that keeps failing every 10 ms is logged
                // once, and again only after more than 10 seconds without one.
                lastShortage = Clock::now();
                // The queued connection keeps the socket readable, so without this pause the loop
                // would spin. Waiting on m_stopFd lets a stop cut it short.
                waitFor(m_stopFd, POLLIN, m_stopFd, std::chrono::milliseconds(10));
            }
            continue;
        }
        std::string address = numericHost(peer, length);
        if (!m_slots.take(address)) {
            ::close(fd);
            continue;
        }
        // Taken before queueing, so time spent waiting for a pool thread counts against the first
        // head's deadline.
        const Clock::time_point opened = Clock::now();
        m_pool.enqueue([this, fd, address = std::move(address), opened] {
            serve(fd, opened);
            m_slots.give(address);
        });
    }
}

// httplib's own keep-alive loop, with our stream, deadlines and stop.
void HttpServer::serve(int fd, Clock::time_point opened)
{
    // httplib writes the head and the body of an answer separately; without this a kept-alive
    // connection waits on the client's delayed acknowledgement for every answer.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    SSL *ssl = nullptr;
    if (m_tls) {
        // The handshake counts as part of the first head; a TLS record that stalls halfway later
        // is bounded by the socket's time-outs.
        setTimeout(fd, SO_RCVTIMEO, m_limits.readTimeout);
        setTimeout(fd, SO_SNDTIMEO, m_limits.writeTimeout);
        ssl = m_tls->accept(fd, opened + m_limits.headTimeout, m_stopFd);
        if (!ssl) {
            ::close(fd);
            return;
        }
    }
    ConnectionStream stream(fd, ssl, m_stopFd,
                            {m_limits.readTimeout, m_limits.writeTimeout, m_limits.requestDeadline, m_limits.requestBytes});
    ConnectionStream::setCurrent(&stream);
    Clock::time_point start = opened;
    for (size_t served = 0; served < m_limits.requestsPerConnection && !stopping(); ++served) {
        if (served > 0) {
            // Bytes already buffered do not make the socket readable again, so polling for them
            // could idle out a request that has arrived.
            if (!stream.hasBuffered() && !waitFor(fd, POLLIN, m_stopFd, m_limits.idleTimeout))
                break;
            // Later requests are timed from their first bytes, so the idle wait does not use up
            // the head's time.
            start = Clock::now();
        }
        stream.beginRequest(start, start + m_limits.headTimeout);
        bool closed = false;
        // Tells httplib to announce the close in the final answer: with a limit of 100, that is
        // the request where served is 99.
        const bool last = served + 1 == m_limits.requestsPerConnection;
        const bool ok = m_engine->process_request(stream, last, closed, nullptr);
        stream.endRequest();
        if (!ok || closed || stream.readEnded() || stream.answerDropped() || stream.closesAfterAnswer())
            break;
    }
    // The stream is a local object, so the pointer to it must not outlive this call.
    ConnectionStream::setCurrent(nullptr);
    if (ssl) {
        // A dropped answer gets no close_notify, so the client does not take the cut for a proper
        // end.
        if (!stream.answerDropped())
            SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    if (stream.closesAfterAnswer() && !stream.answerDropped())
        lingerAndClose(fd, m_stopFd);
    else
        ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

} // namespace service
