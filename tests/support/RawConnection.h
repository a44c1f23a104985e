#pragma once

// A plain TCP connection to a loopback port, for requests no HTTP client would send: cut-off
// heads, endless bodies, bytes that are not text.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace testsupport {

class RawConnection {
public:
    // `from`: the loopback address to connect from (any of 127.0.0.0/8), as another host would.
    explicit RawConnection(int port, const char *from = nullptr)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (from) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            ::inet_pton(AF_INET, from, &source.sin_addr);
            ::bind(m_fd, reinterpret_cast<sockaddr *>(&source), sizeof(source));
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    }
    ~RawConnection() { ::close(m_fd); }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool connected() const { return m_connected; }

    bool send(const std::string &bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += size_t(n);
        }
        return true;
    }

    // Everything the peer sends until it closes, or until `patience` passes without a byte.
    std::string receiveAll(std::chrono::milliseconds patience = std::chrono::seconds(10))
    {
        std::string out;
        char buffer[4096];
        pollfd p{m_fd, POLLIN, 0};
        while (::poll(&p, 1, int(patience.count())) > 0) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            out.append(buffer, size_t(n));
        }
        return out;
    }

    // Reads until the peer closes (true) or `patience` passes without that (false); what it sent
    // meanwhile is appended to `received`.
    bool closedWithin(std::chrono::milliseconds patience, std::string *received = nullptr)
    {
        const auto end = std::chrono::steady_clock::now() + patience;
        char buffer[4096];
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            pollfd p{m_fd, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
                return false;
            const ssize_t n = ::recv(m_fd, buffer, sizeof(buffer), 0);
            if (n <= 0)
                return true;
            if (received)
                received->append(buffer, size_t(n));
        }
    }

    // The bytes of one read within `patience`; empty when the peer closed or nothing came.
    std::string receiveSome(std::chrono::milliseconds patience)
    {
        char buffer[4096];
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, int(patience.count())) <= 0)
            return {};
        const ssize_t n = ::recv(m_fd, buffer, sizeof(buffer), 0);
        return n > 0 ? std::string(buffer, size_t(n)) : std::string();
    }

    // True while the peer has neither answered nor closed: nothing to read right now.
    bool quiet() const
    {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, 0) == 0;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

} // namespace testsupport
