#include "HttpServer.h"

#include "TlsContext.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

namespace service {

namespace {

using Clock = std::chrono::steady_clock;

// A connection is served on one worker thread from start to end.
thread_local bool t_dropConnection = false;
thread_local bool t_closeAfterAnswer = false;

// False on a time-out, an error, or a stop.
bool waitFor(int fd, short events, int stopFd, Clock::duration timeout)
{
    pollfd p[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
    const Clock::time_point end = Clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        const int rc = ::poll(p, 2, int(std::max<decltype(left)>(left, 0)));
        if (rc < 0 && errno == EINTR)
            continue;
        return rc > 0 && p[1].revents == 0 && p[0].revents != 0;
    }
}

void addressOf(int fd, bool peer, std::string &ip, int &port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    auto *sa = reinterpret_cast<sockaddr *>(&address);
    if ((peer ? ::getpeername(fd, sa, &length) : ::getsockname(fd, sa, &length)) != 0)
        return;
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    if (::getnameinfo(sa, length, host, sizeof(host), service, sizeof(service), NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

void setTimeout(int fd, int option, std::chrono::milliseconds timeout)
{
    timeval tv{};
    tv.tv_sec = timeout.count() / 1000;
    tv.tv_usec = (timeout.count() % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof(tv));
}

class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(int fd, SSL *ssl, int stopFd, const HttpServer::Limits &limits, Clock::duration writeTimeout)
        : m_fd(fd), m_ssl(ssl), m_stopFd(stopFd), m_limits(limits), m_writeTimeout(writeTimeout)
    {
    }

    // From the first byte of a request on, the rest must come within the deadline and the size.
    void beginRequest()
    {
        m_deadline = Clock::now() + m_limits.requestDeadline;
        m_requestBytes = 0;
    }
    void endRequest() { m_deadline.reset(); }

    bool is_readable() const override { return hasBuffered() || waitReadable(); }
    bool is_writable() const override { return waitFor(m_fd, POLLOUT, m_stopFd, m_writeTimeout); }

    // httplib reads request lines a byte at a time: serve those from a buffer.
    ssize_t read(char *ptr, size_t size) override
    {
        if (m_begin == m_end) {
            if (m_requestBytes >= m_limits.requestBytes)
                return -1;
            if (!hasBuffered() && !waitReadable())
                return -1;
            const ssize_t n = receive(m_buffer, sizeof(m_buffer));
            if (n <= 0)
                return n;
            m_begin = 0;
            m_end = size_t(n);
            m_requestBytes += size_t(n);
        }
        const size_t n = std::min(size, m_end - m_begin);
        std::memcpy(ptr, m_buffer + m_begin, n);
        m_begin += n;
        return ssize_t(n);
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        if (t_dropConnection || !is_writable())
            return -1;
        if (m_ssl) {
            const int n = SSL_write(m_ssl, ptr, int(std::min<size_t>(size, INT_MAX)));
            return n > 0 ? n : -1;
        }
        ssize_t n;
        do {
            n = ::send(m_fd, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override { addressOf(m_fd, true, ip, port); }
    void get_local_ip_and_port(std::string &ip, int &port) const override { addressOf(m_fd, false, ip, port); }
    socket_t socket() const override { return m_fd; }

    bool hasBuffered() const { return m_begin < m_end || (m_ssl && SSL_pending(m_ssl) > 0); }

private:
    bool waitReadable() const
    {
        Clock::duration timeout = m_limits.readTimeout;
        if (m_deadline)
            timeout = std::min(timeout, *m_deadline - Clock::now());
        return timeout > Clock::duration::zero() && waitFor(m_fd, POLLIN, m_stopFd, timeout);
    }

    ssize_t receive(char *to, size_t size)
    {
        if (m_ssl) {
            // A record that arrives in pieces blocks here, for the socket's own time-out at most.
            const int n = SSL_read(m_ssl, to, int(size));
            if (n > 0)
                return n;
            const int why = SSL_get_error(m_ssl, n);
            ERR_clear_error();
            return why == SSL_ERROR_ZERO_RETURN ? 0 : -1;
        }
        ssize_t n;
        do {
            n = ::recv(m_fd, to, size, 0);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    int m_fd;
    SSL *m_ssl;
    int m_stopFd;
    const HttpServer::Limits &m_limits;
    Clock::duration m_writeTimeout;
    std::optional<Clock::time_point> m_deadline;
    size_t m_requestBytes = 0;
    char m_buffer[4096];
    size_t m_begin = 0;
    size_t m_end = 0;
};

// Unread bytes at close make the kernel reset the connection, and a reset can reach the client
// before our answer does: read on a moment, so an answer given before the body arrived is seen.
void lingerAndClose(int fd, int stopFd)
{
    ::shutdown(fd, SHUT_WR);
    char sink[4096];
    const Clock::time_point end = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < end && waitFor(fd, POLLIN, stopFd, end - Clock::now()) && ::recv(fd, sink, sizeof(sink), 0) > 0) {
    }
}

} // namespace

HttpServer::HttpServer(Limits limits, std::shared_ptr<TlsContext> tls) : m_limits(limits), m_tls(std::move(tls))
{
    m_stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // httplib's default also sets SO_REUSEPORT, which lets a second service listen on the same
    // port and take half of the requests into another database.
    set_socket_options([](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
}

HttpServer::~HttpServer()
{
    if (m_stopFd >= 0)
        ::close(m_stopFd);
}

void HttpServer::dropCurrentConnection()
{
    t_dropConnection = true;
}

void HttpServer::closeAfterAnswer()
{
    t_closeAfterAnswer = true;
}

int HttpServer::bind(const std::string &host, int port)
{
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    // httplib listens with a backlog of 5: a burst of phones reconnecting overflows it and
    // waits for retransmitted handshakes. Listening again only widens the queue.
    if (bound > 0)
        ::listen(svr_sock_, SOMAXCONN);
    return bound;
}

void HttpServer::halt()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_stopFd, &one, sizeof(one));
    stop();
}

// The keep-alive loop of httplib's own server, with our stream, deadlines and stop.
bool HttpServer::process_and_close_socket(socket_t sock)
{
    t_dropConnection = false;
    t_closeAfterAnswer = false;
    // httplib writes the head and the body of an answer separately; without this a kept-alive
    // connection waits on the client's delayed acknowledgement for every answer.
    const int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    const auto writeTimeout = std::chrono::seconds(write_timeout_sec_) + std::chrono::microseconds(write_timeout_usec_);
    SSL *ssl = nullptr;
    if (m_tls) {
        // The handshake and a TLS record that stalls halfway are bounded by the socket's time-outs.
        setTimeout(sock, SO_RCVTIMEO, m_limits.readTimeout);
        setTimeout(sock, SO_SNDTIMEO, std::chrono::duration_cast<std::chrono::milliseconds>(writeTimeout));
        ssl = m_tls->accept(sock);
        if (!ssl) {
            ::close(sock);
            return false;
        }
    }
    ConnectionStream stream(sock, ssl, m_stopFd, m_limits, writeTimeout);
    bool ok = false;
    for (size_t left = keep_alive_max_count_; left > 0 && !stopping(); --left) {
        if (!stream.hasBuffered() && !waitFor(sock, POLLIN, m_stopFd, std::chrono::seconds(keep_alive_timeout_sec_)))
            break;
        stream.beginRequest();
        bool closed = false;
        ok = process_request(stream, left == 1, closed, nullptr);
        stream.endRequest();
        if (!ok || closed || t_dropConnection || t_closeAfterAnswer)
            break;
    }
    if (ssl) {
        if (!t_dropConnection)
            SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    if (t_closeAfterAnswer && !t_dropConnection)
        lingerAndClose(sock, m_stopFd);
    else
        ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    t_dropConnection = false;
    t_closeAfterAnswer = false;
    return ok;
}

} // namespace service
