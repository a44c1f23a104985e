#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Holds the application's 256-bit key for what is stored encrypted on the device.
class KeyStore {
public:
    virtual ~KeyStore() = default;
    virtual QByteArray key() = 0; // 32 bytes
};

// Desktop key store: the key lives in "<dataDir>/device.key", created once with 0600 permissions.
class FileKeyStore final : public KeyStore {
public:
    explicit FileKeyStore(QString dataDir);
    QByteArray key() override;

private:
    QString m_dataDir;
    QByteArray m_key;
};

// Test double with a fixed or given key.
class MemoryKeyStore final : public KeyStore {
public:
    explicit MemoryKeyStore(QByteArray key = QByteArray(32, '\x2a')) : m_key(std::move(key)) {}
    QByteArray key() override { return m_key; }

private:
    QByteArray m_key;
};

// XChaCha20-Poly1305 (libsodium) under a key store's key: a random nonce per message, the nonce
// stored in front of the sealed bytes. open() gives nothing for damaged text or another key.
class Cipher {
public:
    explicit Cipher(QByteArray key);
    QByteArray seal(const QByteArray &plain) const;
    std::optional<QByteArray> open(const QByteArray &sealed) const;

private:
    QByteArray m_key;
};

} // namespace platform
