/*
 * Issues random device tokens and recognises them later by hash. Each check looks up the hash,
 * deletes the row if it has idled too long and otherwise moves its last use forward, so a token in
 * use keeps living. Times are compared in clock ticks.
 */
#include "DeviceTokens.h"

#include "Database.h"
#include "StampClock.h"

#include <sodium.h>

#include <stdexcept>

namespace service {

namespace {

constexpr qint64 Tick = records::DateTime::TicksPerSecond;

// One byte more than the digits, because sodium_bin2hex also writes a closing null, removed
// afterwards: 32 bytes need 65 and give 64 characters.
std::string hex(const unsigned char *bytes, size_t size)
{
    std::string text(size * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, size);
    text.pop_back();
    return text;
}

// What the table keeps of a token: its hash, which opens nothing.
QString fingerprint(const std::string &token)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char *>(token.data()), token.size());
    return QString::fromStdString(hex(digest, sizeof(digest)));
}

} // namespace

DeviceTokens::DeviceTokens(Database &db, StampClock &clock) : m_db(db), m_clock(clock)
{
    // A repeated initialisation returns 1, so only a negative result is a failure.
    if (sodium_init() < 0)
        throw std::runtime_error("no random source for device tokens");
}

qint64 DeviceTokens::idleSince() const
{
    return m_clock.now().ticks() - IdleLimitSeconds * Tick;
}

// The returned value is the only place the token appears in the clear; it cannot be read back from
// the table.
DeviceTokens::Issued DeviceTokens::issue(qint32 idUsuario)
{
    unsigned char raw[32];
    randombytes_buf(raw, sizeof(raw));
    Issued issued{hex(raw, sizeof(raw)), {}};
    const qint64 now = m_clock.now().ticks();
    auto guard = m_db.lock();
    // The table never grows past the tokens still in use.
    m_db.exec("DELETE FROM DispositivosSesiones WHERE ultimoUso < ?1", {idleSince()});
    m_db.exec("INSERT INTO DispositivosSesiones (huella, idUsuario, creado, ultimoUso) VALUES (?1, ?2, ?3, ?3)",
              {fingerprint(issued.token), qint64(idUsuario), now});
    issued.expira = records::DateTime(now + IdleLimitSeconds * Tick, records::DateTime::Kind::Unspecified);
    return issued;
}

std::optional<qint32> DeviceTokens::check(const std::string &token)
{
    if (token.empty())
        return std::nullopt;
    const QString key = fingerprint(token);
    const qint64 now = m_clock.now().ticks();
    auto guard = m_db.lock();
    Statement s = m_db.prepare("SELECT idUsuario, ultimoUso FROM DispositivosSesiones WHERE huella = ?1");
    s.bind(1, key);
    if (!s.step())
        return std::nullopt;
    const auto bearer = qint32(s.integer(0));
    const qint64 lastUse = s.integer(1);
    // The limit itself still counts as live: a token idle for exactly 12 hours passes.
    if (lastUse < idleSince()) {
        m_db.exec("DELETE FROM DispositivosSesiones WHERE huella = ?1", {key});
        return std::nullopt;
    }
    // A use 59 s after the noted one is not written, one after 60 s is. The noted use may thus lag
    // by almost a minute, and the token may end that much early.
    if (now - lastUse >= UseGrainSeconds * Tick)
        m_db.exec("UPDATE DispositivosSesiones SET ultimoUso = ?2 WHERE huella = ?1", {key, now});
    return bearer;
}

// Deleting an unknown hash touches no row, so ending a token twice does no harm.
void DeviceTokens::end(const std::string &token)
{
    m_db.exec("DELETE FROM DispositivosSesiones WHERE huella = ?1", {fingerprint(token)});
}

void DeviceTokens::endAllOf(qint32 idUsuario)
{
    m_db.exec("DELETE FROM DispositivosSesiones WHERE idUsuario = ?1", {qint64(idUsuario)});
}

} // namespace service
