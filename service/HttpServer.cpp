#include "HttpServer.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace service {

namespace {

// A connection is served on one worker thread from start to end.
thread_local bool t_dropConnection = false;

bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, timeoutMs);
    } while (rc < 0 && errno == EINTR);
    return rc > 0;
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

class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(int fd, int readTimeoutMs, int writeTimeoutMs)
        : m_fd(fd), m_readTimeoutMs(readTimeoutMs), m_writeTimeoutMs(writeTimeoutMs)
    {
    }

    bool is_readable() const override { return m_begin < m_end || waitFor(m_fd, POLLIN, m_readTimeoutMs); }
    bool is_writable() const override { return waitFor(m_fd, POLLOUT, m_writeTimeoutMs); }

    // httplib reads request lines a byte at a time: serve those from a buffer.
    ssize_t read(char *ptr, size_t size) override
    {
        if (m_begin == m_end) {
            if (!waitFor(m_fd, POLLIN, m_readTimeoutMs))
                return -1;
            ssize_t n;
            do {
                n = ::recv(m_fd, m_buffer, sizeof(m_buffer), 0);
            } while (n < 0 && errno == EINTR);
            if (n <= 0)
                return n;
            m_begin = 0;
            m_end = size_t(n);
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
        ssize_t n;
        do {
            n = ::send(m_fd, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override { addressOf(m_fd, true, ip, port); }
    void get_local_ip_and_port(std::string &ip, int &port) const override { addressOf(m_fd, false, ip, port); }
    socket_t socket() const override { return m_fd; }

    bool hasBuffered() const { return m_begin < m_end; }

private:
    int m_fd;
    int m_readTimeoutMs;
    int m_writeTimeoutMs;
    char m_buffer[4096];
    size_t m_begin = 0;
    size_t m_end = 0;
};

} // namespace

void HttpServer::dropCurrentConnection()
{
    t_dropConnection = true;
}

// The keep-alive loop of httplib's own server, with a wait for the next request that notices a
// stop within a few milliseconds instead of holding the worker for the whole keep-alive time.
bool HttpServer::process_and_close_socket(socket_t sock)
{
    using Clock = std::chrono::steady_clock;
    t_dropConnection = false;
    // httplib writes the head and the body of an answer separately; without this a kept-alive
    // connection waits on the client's delayed acknowledgement for every answer.
    const int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    ConnectionStream stream(sock, int(read_timeout_sec_ * 1000 + read_timeout_usec_ / 1000),
                            int(write_timeout_sec_ * 1000 + write_timeout_usec_ / 1000));
    bool ok = false;
    for (size_t left = keep_alive_max_count_; left > 0 && !stopping(); --left) {
        const auto deadline = Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
        bool ready = stream.hasBuffered();
        while (!ready && !stopping() && Clock::now() < deadline)
            ready = waitFor(sock, POLLIN, 20);
        if (!ready)
            break;
        bool closed = false;
        ok = process_request(stream, left == 1, closed, nullptr);
        if (!ok || closed || t_dropConnection)
            break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    t_dropConnection = false;
    return ok;
}

} // namespace service
