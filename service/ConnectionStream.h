#pragma once

// One client connection as cpp-httplib reads and writes it (its public Stream interface), with
// the time limits of the request being read: the head by its deadline, the whole request by
// its own, no silence longer than the read timeout, no more bytes than the request may carry.
// Every wait also ends at once when the service stops.

#include <httplib.h>

#include <chrono>
#include <optional>

using SSL = struct ssl_st;

namespace service {

using Clock = std::chrono::steady_clock;

// False on a time-out, an error, or a stop (`stopFd` readable).
bool waitFor(int fd, short events, int stopFd, Clock::duration timeout);

class ConnectionStream final : public httplib::Stream {
public:
    struct Limits {
        std::chrono::milliseconds readTimeout;
        std::chrono::milliseconds writeTimeout;
        std::chrono::milliseconds requestDeadline;
        size_t requestBytes;
    };

    ConnectionStream(int fd, SSL *ssl, int stopFd, const Limits &limits);

    // From `start` on, the head must be in by `headBy` and the whole request within the
    // request deadline.
    void beginRequest(Clock::time_point start, Clock::time_point headBy);
    void headArrived() { m_headBy.reset(); }
    void endRequest();

    bool is_readable() const override { return hasBuffered() || waitReadable(); }
    bool is_writable() const override;
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return m_fd; }

    bool hasBuffered() const;
    // A read failed: too late, too much, or the client closed. httplib may still answer (400),
    // but the connection then closes, its next bytes being of no known request.
    bool readEnded() const { return m_ended; }

    // The stream of the request being handled on this thread, if any.
    static ConnectionStream *current();
    static void setCurrent(ConnectionStream *stream);

    // The connection closes without writing what is left of the answer.
    void dropAnswer() { m_dropped = true; }
    bool answerDropped() const { return m_dropped; }
    // The connection closes once the answer is written.
    void closeAfterAnswer() { m_closeAfterAnswer = true; }
    bool closesAfterAnswer() const { return m_closeAfterAnswer; }

private:
    bool waitReadable() const;
    ssize_t receive(char *to, size_t size);

    int m_fd;
    SSL *m_ssl;
    int m_stopFd;
    const Limits m_limits;
    std::optional<Clock::time_point> m_deadline;
    std::optional<Clock::time_point> m_headBy;
    size_t m_requestBytes = 0;
    bool m_dropped = false;
    bool m_closeAfterAnswer = false;
    bool m_ended = false;
    // httplib reads request lines a byte at a time: those are served from here.
    char m_buffer[4096];
    size_t m_begin = 0;
    size_t m_end = 0;
};

// Unread bytes at close make the kernel reset the connection, and a reset can reach the client
// before our answer does: read on a moment, so an answer given before the body arrived is seen.
void lingerAndClose(int fd, int stopFd);

} // namespace service
