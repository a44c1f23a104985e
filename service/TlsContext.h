#pragma once

// The service's certificate and key for https, loaded once and shared by every connection.

#include <chrono>
#include <memory>
#include <string>

using SSL_CTX = struct ssl_ctx_st;
using SSL = struct ssl_st;

namespace service {

class TlsContext {
public:
    // Null, with the reason in `error`, when the files cannot be read or do not belong together.
    static std::shared_ptr<TlsContext> load(const std::string &certFile, const std::string &keyFile, std::string &error);
    ~TlsContext();
    TlsContext(const TlsContext &) = delete;
    TlsContext &operator=(const TlsContext &) = delete;

    // A session for one accepted socket, its handshake done by `by`; null when the handshake
    // failed, did not end in time, or the service stopped (`stopFd` readable).
    SSL *accept(int fd, std::chrono::steady_clock::time_point by, int stopFd) const;

private:
    explicit TlsContext(SSL_CTX *ctx) : m_ctx(ctx) {}
    SSL_CTX *m_ctx;
};

} // namespace service
