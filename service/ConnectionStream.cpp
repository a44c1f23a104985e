/*
 * Carries one client connection, plain or TLS, for httplib, with each wait bounded by the limits
 * of the current request and cut short when the service stops. Reads go through a small buffer:
 * read refills it with receive, after waitReadable has worked out how long it may wait.
 * beginRequest must come before a request is read, since it sets the deadlines and restarts the
 * byte count, and endRequest lifts the deadlines again.
 */
#include "ConnectionStream.h"

#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace service {

namespace {

thread_local ConnectionStream *t_current = nullptr;

void addressOf(int fd, bool peer, std::string &ip, int &port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    auto *sa = reinterpret_cast<sockaddr *>(&address);
    // On failure ip and port keep what the caller put in them.
    if ((peer ? ::getpeername(fd, sa, &length) : ::getsockname(fd, sa, &length)) != 0)
        return;
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    if (::getnameinfo(sa, length, host, sizeof(host), service, sizeof(service), NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

} // namespace

bool waitFor(int fd, short events, int stopFd, Clock::duration timeout)
{
    pollfd p[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
    const Clock::time_point end = Clock::now() + timeout;
    for (;;) {
        // Worked out again after each interrupting signal, so signals cannot stretch the wait.
        // Rounded up, because 0.4 ms cut to 0 would make poll return at once, and kept from going
        // negative, which poll takes as no time limit.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        const int rc = ::poll(p, 2, int(std::max<decltype(left)>(left, 0)));
        if (rc < 0 && errno == EINTR)
            continue;
        // A stop wins even when the connection is ready too. An error or hang-up also counts as
        // ready, and the next read or write reports it.
        return rc > 0 && p[1].revents == 0 && p[0].revents != 0;
    }
}

ConnectionStream::ConnectionStream(int fd, SSL *ssl, int stopFd, const Limits &limits)
    : m_fd(fd), m_ssl(ssl), m_stopFd(stopFd), m_limits(limits)
{
}

void ConnectionStream::beginRequest(Clock::time_point start, Clock::time_point headBy)
{
    m_deadline = start + m_limits.requestDeadline;
    m_headBy = headBy;
    m_requestBytes = 0;
}

void ConnectionStream::endRequest()
{
    m_deadline.reset();
    m_headBy.reset();
}

bool ConnectionStream::is_writable() const
{
    return waitFor(m_fd, POLLOUT, m_stopFd, m_limits.writeTimeout);
}

bool ConnectionStream::hasBuffered() const
{
    // OpenSSL may hold decrypted bytes that poll on the socket cannot see, so they are asked for
    // separately.
    return m_begin < m_end || (m_ssl && SSL_pending(m_ssl) > 0);
}

ssize_t ConnectionStream::read(char *ptr, size_t size)
{
    if (m_begin == m_end) {
        // Too much, too late, or closed: nothing more can be read on this connection.
        if (m_requestBytes >= m_limits.requestBytes || (!hasBuffered() && !waitReadable())) {
            m_ended = true;
            return -1;
        }
        const ssize_t n = receive(m_buffer, sizeof(m_buffer));
        if (n <= 0) {
            m_ended = true;
            return n;
        }
        m_begin = 0;
        m_end = size_t(n);
        m_requestBytes += size_t(n);
    }
    const size_t n = std::min(size, m_end - m_begin);
    std::memcpy(ptr, m_buffer + m_begin, n);
    m_begin += n;
    return ssize_t(n);
}

ssize_t ConnectionStream::write(const char *ptr, size_t size)
{
    if (m_dropped || !is_writable())
        return -1;
    if (m_ssl) {
        const int n = SSL_write(m_ssl, ptr, int(std::min<size_t>(size, INT_MAX)));
        return n > 0 ? n : -1;
    }
    ssize_t n;
    do {
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE.
        n = ::send(m_fd, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
}

void ConnectionStream::get_remote_ip_and_port(std::string &ip, int &port) const
{
    addressOf(m_fd, true, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string &ip, int &port) const
{
    addressOf(m_fd, false, ip, port);
}

ConnectionStream *ConnectionStream::current()
{
    return t_current;
}

void ConnectionStream::setCurrent(ConnectionStream *stream)
{
    t_current = stream;
}

bool ConnectionStream::waitReadable() const
{
    Clock::duration timeout = m_limits.readTimeout;
    const Clock::time_point now = Clock::now();
    if (m_deadline)
        timeout = std::min(timeout, *m_deadline - now);
    if (m_headBy)
        timeout = std::min(timeout, *m_headBy - now);
    // The shortest of the limits rules. Once a deadline has passed the answer is false, even if
    // bytes are waiting in the socket.
    return timeout > Clock::duration::zero() && waitFor(m_fd, POLLIN, m_stopFd, timeout);
}

ssize_t ConnectionStream::receive(char *to, size_t size)
{
    if (m_ssl) {
        // A record that arrives in pieces blocks here, for the socket's own time-out at most.
        const int n = SSL_read(m_ssl, to, int(size));
        if (n > 0)
            return n;
        const int why = SSL_get_error(m_ssl, n);
        // OpenSSL keeps its errors per thread, and one left over could be taken for the failure of
        // a later call.
        ERR_clear_error();
        return why == SSL_ERROR_ZERO_RETURN ? 0 : -1;
    }
    ssize_t n;
    do {
        n = ::recv(m_fd, to, size, 0);
    } while (n < 0 && errno == EINTR);
    return n;
}

void lingerAndClose(int fd, int stopFd)
{
    ::shutdown(fd, SHUT_WR);
    char sink[4096];
    // Two seconds bound the whole linger, however slowly the client keeps sending.
    const Clock::time_point end = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < end && waitFor(fd, POLLIN, stopFd, end - Clock::now()) && ::recv(fd, sink, sizeof(sink), 0) > 0) {
    }
}

} // namespace service
