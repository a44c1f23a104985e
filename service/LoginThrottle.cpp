#include "LoginThrottle.h"

#include "Database.h"

#include <sodium.h>

#include <algorithm>

namespace service {

namespace {

constexpr qint64 Tick = records::DateTime::TicksPerSecond;
// Addresses and names are outside input: past this many remembered, old ones go first.
constexpr qint64 MaxEntries = 10000;

} // namespace

QString LoginThrottle::keyOf(const std::string &address, const QString &user)
{
    // Names are compared trimmed and lower-cased at login: "ASanchez" is the same name.
    const std::string key = address + '\n' + user.trimmed().toLower().toStdString();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char *>(key.data()), key.size());
    char hex[sizeof(digest) * 2 + 1];
    sodium_bin2hex(hex, sizeof(hex), digest, sizeof(digest));
    return QString::fromLatin1(hex);
}

qint64 LoginThrottle::wait(const std::string &address, const QString &user, const records::DateTime &now)
{
    const qint64 until = m_db.scalar("SELECT hasta FROM IntentosIngreso WHERE clave = ?1", {keyOf(address, user)});
    if (until <= now.ticks())
        return 0;
    return (until - now.ticks() + Tick - 1) / Tick;
}

void LoginThrottle::failed(const std::string &address, const QString &user, const records::DateTime &now)
{
    const QString key = keyOf(address, user);
    auto write = m_db.write();
    forgetOld(now.ticks());
    int failures = 0;
    qint64 until = 0;
    {
        Statement s = m_db.prepare("SELECT fallos, ultimoFallo, hasta FROM IntentosIngreso WHERE clave = ?1");
        s.bind(1, key);
        // A long quiet spell starts the count again.
        if (s.step() && now.ticks() - s.integer(1) <= LongestPauseSeconds * Tick) {
            failures = int(s.integer(0));
            until = s.integer(2);
        }
    }
    if (++failures >= FreeFailures) {
        const int doublings = std::min(failures - FreeFailures, 16);
        until = now.ticks() + std::min(FirstPauseSeconds << doublings, LongestPauseSeconds) * Tick;
    }
    m_db.exec("INSERT INTO IntentosIngreso (clave, fallos, ultimoFallo, hasta) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT (clave) DO UPDATE SET fallos = excluded.fallos, ultimoFallo = excluded.ultimoFallo, hasta = excluded.hasta",
              {key, qint64(failures), now.ticks(), until});
}

void LoginThrottle::succeeded(const std::string &address, const QString &user)
{
    m_db.exec("DELETE FROM IntentosIngreso WHERE clave = ?1", {keyOf(address, user)});
}

void LoginThrottle::forgetOld(qint64 now)
{
    if (m_db.scalar("SELECT COUNT(*) FROM IntentosIngreso") < MaxEntries)
        return;
    m_db.exec("DELETE FROM IntentosIngreso WHERE hasta <= ?1 AND ultimoFallo < ?2", {now, now - LongestPauseSeconds * Tick});
    // Still full (a flood of fresh names): the pauses of the flood matter less than the table.
    if (m_db.scalar("SELECT COUNT(*) FROM IntentosIngreso") >= MaxEntries)
        m_db.exec("DELETE FROM IntentosIngreso");
}

} // namespace service
