/*
 * Encrypts and authenticates byte arrays with libsodium's XChaCha20-Poly1305. The constructor
 * settles a key of the right size; seal puts a fresh random nonce ahead of the ciphertext and tag,
 * and open reads it back from there. Opening therefore needs only the same key and the same
 * associated data, and gives nothing when either differs or the bytes were altered.
 */
#include "platform/KeyStore.h"

#include <sodium.h>

namespace platform {

namespace {

constexpr size_t keyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr size_t nonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t tagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

void startSodium()
{
    static const bool started = sodium_init() >= 0;
    Q_UNUSED(started);
}

auto *bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

auto *bytes(QByteArray &a)
{
    return reinterpret_cast<unsigned char *>(a.data());
}

auto *bytes(QByteArrayView a)
{
    return reinterpret_cast<const unsigned char *>(a.data());
}

} // namespace

Cipher::Cipher(QByteArray key) : m_key(std::move(key))
{
    startSodium();
    if (size_t(m_key.size()) != keyBytes) {
        // Key stores give 32 bytes; anything else is hashed to that size rather than refused.
        QByteArray hashed(keyBytes, Qt::Uninitialized);
        // Hashed without a key or salt, so the same input gives the same cipher key on every run
        // and earlier data still opens.
        crypto_generichash(bytes(hashed), keyBytes, bytes(m_key), size_t(m_key.size()), nullptr, 0);
        m_key = hashed;
    }
}

QByteArray Cipher::seal(const QByteArray &plain, QByteArrayView associated) const
{
    // Laid out as nonce, ciphertext, tag: 10 plain bytes take 24 + 10 + 16 = 50.
    QByteArray out(qsizetype(nonceBytes + size_t(plain.size()) + tagBytes), Qt::Uninitialized);
    unsigned char *nonce = bytes(out);
    randombytes_buf(nonce, nonceBytes);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + nonceBytes, &written, bytes(plain), size_t(plain.size()),
                                               bytes(associated), size_t(associated.size()), nullptr, nonce,
                                               bytes(m_key));
    out.resize(qsizetype(nonceBytes + written));
    return out;
}

std::optional<QByteArray> Cipher::open(const QByteArray &sealed, QByteArrayView associated) const
{
    // Keeps the unsigned subtractions below from wrapping. Sealed empty data is exactly 40 bytes
    // and passes.
    if (size_t(sealed.size()) < nonceBytes + tagBytes)
        return std::nullopt;
    const unsigned char *nonce = bytes(sealed);
    const size_t cipherSize = size_t(sealed.size()) - nonceBytes;
    QByteArray plain(qsizetype(cipherSize - tagBytes), Qt::Uninitialized);
    unsigned long long written = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(bytes(plain), &written, nullptr, nonce + nonceBytes, cipherSize,
                                                   bytes(associated), size_t(associated.size()), nonce, bytes(m_key))
        != 0)
        return std::nullopt;
    plain.resize(qsizetype(written));
    return plain;
}

} // namespace platform
