#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace platform {

// Holds the application's 256-bit key for what is stored encrypted on the device.
class KeyStore {
public:
    virtual ~KeyStore() = default;
    virtual QByteArray key() = 0; // 32 bytes
};

class Log;

// Desktop key store: the key lives in "<dataDir>/device.key", 32 random bytes created once with
// 0600 permissions and reused afterwards. A key file of another size is logged and replaced; what
// was sealed under the old key then reads as damaged.
class FileKeyStore final : public KeyStore {
public:
    explicit FileKeyStore(QString dataDir, Log *log = nullptr);
    QByteArray key() override;
    QString keyPath() const;

private:
    QByteArray loadOrCreate();
    void report(const QString &text) const;

    QString m_dataDir;
    Log *m_log;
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
// stored in front of the sealed bytes. open() gives nothing for damaged text, another key, or
// associated data other than the text was sealed with (what travels beside it in the clear).
class Cipher {
public:
    explicit Cipher(QByteArray key);
    QByteArray seal(const QByteArray &plain, QByteArrayView associated = {}) const;
    std::optional<QByteArray> open(const QByteArray &sealed, QByteArrayView associated = {}) const;

private:
    QByteArray m_key;
};

} // namespace platform
