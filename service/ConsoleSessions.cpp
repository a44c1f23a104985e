/*
 * Opens, finds and ends console logins, each a row of SesionesConsola keyed by the hash of its
 * cookie. The raw cookie leaves through open()'s out parameter; later calls hash the cookie they
 * are given to reach the row, and open() and find() compute the same write token from it. find()
 * also moves ultimoUso forward, the time that both compare with the idle limit to delete stale
 * rows.
 */
#include "ConsoleSessions.h"

#include "Database.h"

#include <QDateTime>

#include <sodium.h>

#include <stdexcept>

namespace service {

namespace {

constexpr qint64 Second = 1000;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

std::string hex(const unsigned char *bytes, size_t size)
{
    // sodium_bin2hex also writes a closing NUL, so the buffer has one extra character, dropped
    // afterwards: 32 bytes give 65, then 64.
    std::string text(size * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, size);
    text.pop_back();
    return text;
}

std::string sha256(const std::string &text)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char *>(text.data()), text.size());
    return hex(digest, sizeof(digest));
}

QString fingerprint(const std::string &cookie)
{
    return QString::fromStdString(sha256(cookie));
}

std::string csrfOf(const std::string &cookie)
{
    // The prefix makes the token differ from the cookie's plain hash, so it cannot be read from
    // `huella`.
    return sha256("csrf\n" + cookie);
}

} // namespace

ConsoleSession ConsoleSessions::open(qint32 idUsuario, const QString &usuario, const QString &nombre, std::string *cookie)
{
    if (sodium_init() < 0)
        throw std::runtime_error("no random source for sessions");
    unsigned char raw[32];
    randombytes_buf(raw, sizeof(raw));
    *cookie = hex(raw, sizeof(raw));
    const qint64 now = nowMs();
    auto guard = m_db.lock();
    // The table never grows past the sessions still in use.
    m_db.exec("DELETE FROM SesionesConsola WHERE ultimoUso < ?1", {now - IdleLimitSeconds * Second});
    m_db.exec("INSERT INTO SesionesConsola (huella, idUsuario, usuario, nombre, ultimoUso) VALUES (?1, ?2, ?3, ?4, ?5)",
              {fingerprint(*cookie), qint64(idUsuario), usuario, nombre, now});
    return {idUsuario, usuario, nombre, csrfOf(*cookie)};
}

void ConsoleSessions::close(const std::string &cookie)
{
    m_db.exec("DELETE FROM SesionesConsola WHERE huella = ?1", {fingerprint(cookie)});
}

std::optional<ConsoleSession> ConsoleSessions::find(const std::string &cookie)
{
    const QString key = fingerprint(cookie);
    const qint64 now = nowMs();
    auto guard = m_db.lock();
    Statement s = m_db.prepare("SELECT idUsuario, usuario, nombre, ultimoUso FROM SesionesConsola WHERE huella = ?1");
    s.bind(1, key);
    if (!s.step())
        return std::nullopt;
    const ConsoleSession session{qint32(s.integer(0)), s.text(1), s.text(2), csrfOf(cookie)};
    const qint64 lastUse = s.integer(3);
    if (now - lastUse > IdleLimitSeconds * Second) {
        m_db.exec("DELETE FROM SesionesConsola WHERE huella = ?1", {key});
        return std::nullopt;
    }
    // Uses within a minute of the noted one are not written, and the idle limit counts from the
    // noted one: uses at seconds 0 and 59 leave the session 12 hours from second 0.
    if (now - lastUse >= UseGrainSeconds * Second)
        m_db.exec("UPDATE SesionesConsola SET ultimoUso = ?2 WHERE huella = ?1", {key, now});
    return session;
}

} // namespace service
