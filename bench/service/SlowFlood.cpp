#include "SlowFlood.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::string head = "GET /checkConnection HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";

int connectFrom(const std::string &from, int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof(yes));
    sockaddr_in source{};
    source.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &source.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&source), sizeof(source)) != 0
        || (::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof(to)) != 0 && errno != EINPROGRESS)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

SlowFlood::SlowFlood(int port, std::string from, int connections, std::chrono::milliseconds every)
    : m_port(port), m_from(std::move(from)), m_connections(connections), m_every(every)
{
    m_thread = std::thread([this] { run(); });
}

SlowFlood::~SlowFlood()
{
    stop();
}

SlowFlood::Figures SlowFlood::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    return m_figures;
}

void SlowFlood::run()
{
    struct Connection {
        int fd = -1;
        size_t sent = 0;
        Clock::time_point next;
    };
    std::vector<Connection> connections(static_cast<size_t>(m_connections));
    // The first bytes spread over one period, so the connections do not all arrive at once.
    const Clock::time_point start = Clock::now();
    for (size_t i = 0; i < connections.size(); ++i)
        connections[i].next = start + m_every * i / connections.size();
    while (!m_stop) {
        const Clock::time_point now = Clock::now();
        for (auto &c : connections) {
            if (c.next > now)
                continue;
            if (c.fd < 0) {
                c.fd = connectFrom(m_from, m_port);
                c.sent = 0;
                if (c.fd < 0) {
                    c.next = now + m_every;
                    continue;
                }
                ++m_figures.opened;
            }
            const char byte = c.sent < head.size() ? head[c.sent] : 'a';
            const ssize_t n = ::send(c.fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n == 1) {
                ++c.sent;
                ++m_figures.bytesSent;
                c.next = now + m_every;
            } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN) {
                c.next = now + m_every; // still connecting, or the buffer full: next time
            } else {
                // Closed by the service: straight back.
                ++m_figures.closedByService;
                ::close(c.fd);
                c.fd = -1;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (auto &c : connections)
        if (c.fd >= 0)
            ::close(c.fd);
}
