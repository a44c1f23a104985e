/*
 * Hashes and verifies passwords through libsodium. Both directions make sure the library is
 * initialised first and turn any failure into an empty string or false, so callers get no separate
 * error.
 */
#include "platform/PasswordHash.h"

#include <sodium.h>

namespace platform::password {

namespace {

bool startSodium()
{
    // sodium_init() returns 1 when it was already initialised, so only a negative result is a
    // failure. The static runs it once, even with several threads.
    static const bool started = sodium_init() >= 0;
    return started;
}

} // namespace

QString hash(const QString &password)
{
    if (!startSodium())
        return {};
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), size_t(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    return QString::fromLatin1(out);
}

bool isHashString(const QString &value)
{
    return value.startsWith(QLatin1String("$argon2id$")) || value.startsWith(QLatin1String("$argon2i$"));
}

bool verify(const QString &hashString, const QString &password)
{
    if (!isHashString(hashString) || !startSodium())
        return false;
    const QByteArray stored = hashString.toLatin1();
    // libsodium's string form takes at most crypto_pwhash_STRBYTES including the terminating zero,
    // so a longer value is refused before the call.
    if (stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(), size_t(utf8.size())) == 0;
}

} // namespace platform::password
