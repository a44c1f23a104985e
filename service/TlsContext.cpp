/*
 * Builds one OpenSSL server context from a certificate and key file, then runs a timed handshake
 * for each accepted socket. Loading stops at the first step that fails and passes back the reason
 * OpenSSL queued for it. Each handshake makes its own session from the shared context, and a
 * finished session belongs to the caller.
 */
#include "TlsContext.h"

#include "ConnectionStream.h"

#include <fcntl.h>
#include <poll.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace service {

namespace {

std::string lastError()
{
    // Takes the oldest queued error; the rest of this thread's queue is cleared below, so a later
    // failure does not report leftovers.
    const unsigned long code = ERR_get_error();
    if (code == 0)
        return "unknown TLS error";
    char text[256];
    ERR_error_string_n(code, text, sizeof(text));
    ERR_clear_error();
    return text;
}

} // namespace

std::shared_ptr<TlsContext> TlsContext::load(const std::string &certFile, const std::string &keyFile, std::string &error)
{
    SSL_CTX *ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) {
        error = lastError();
        return nullptr;
    }
    // From here the shared pointer owns the context, so every early return below frees it through
    // the destructor.
    std::shared_ptr<TlsContext> context(new TlsContext(ctx));
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_options(ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
    if (SSL_CTX_use_certificate_chain_file(ctx, certFile.c_str()) != 1) {
        error = "certificate " + certFile + ": " + lastError();
        return nullptr;
    }
    if (SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        error = "key " + keyFile + ": " + lastError();
        return nullptr;
    }
    if (SSL_CTX_check_private_key(ctx) != 1) {
        error = "the key does not belong to the certificate: " + lastError();
        return nullptr;
    }
    return context;
}

TlsContext::~TlsContext()
{
    // Drops only this object's reference: OpenSSL counts references, and a session still open
    // keeps the context alive.
    SSL_CTX_free(m_ctx);
}

// Without blocking, so that a client trickling its hello in holds the thread no longer than any
// other request's head.
SSL *TlsContext::accept(int fd, std::chrono::steady_clock::time_point by, int stopFd) const
{
    SSL *ssl = SSL_new(m_ctx);
    if (!ssl)
        return nullptr;
    // The earlier flags are kept so the socket goes back to its former mode whether the handshake
    // succeeds or fails.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    bool ok = SSL_set_fd(ssl, fd) == 1;
    while (ok) {
        const int rc = SSL_accept(ssl);
        if (rc == 1)
            break;
        const int why = SSL_get_error(ssl, rc);
        // The deadline is looked at only after an unfinished step, so a handshake completed by its
        // last call still succeeds if `by` has just passed.
        const auto left = by - std::chrono::steady_clock::now();
        ok = (why == SSL_ERROR_WANT_READ || why == SSL_ERROR_WANT_WRITE) && left > left.zero()
             && waitFor(fd, why == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, stopFd, left);
    }
    ::fcntl(fd, F_SETFL, flags);
    // Freeing the session does not close `fd`, which stays with the caller.
    if (!ok) {
        ERR_clear_error();
        SSL_free(ssl);
        return nullptr;
    }
    return ssl;
}

} // namespace service
