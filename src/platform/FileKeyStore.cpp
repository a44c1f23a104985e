#include "platform/KeyStore.h"
#include "platform/Log.h"
#include "platform/PrivateFolder.h"

#include <QFile>
#include <QSaveFile>
#include <sodium.h>

// The Android build keeps this key wrapped by a key of the Android Keystore: an AES key made once
// with KeyGenerator.getInstance("AES", "AndroidKeyStore") and found again through
// KeyStore.getInstance("AndroidKeyStore"), so the raw key never rests on disk in the clear.

namespace platform {

namespace {

constexpr qsizetype keySize = 32;
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

FileKeyStore::FileKeyStore(QString dataDir, Log *log) : m_dataDir(std::move(dataDir)), m_log(log)
{
}

QString FileKeyStore::keyPath() const
{
    return m_dataDir + QStringLiteral("/device.key");
}

QByteArray FileKeyStore::key()
{
    if (m_key.isEmpty())
        m_key = loadOrCreate();
    return m_key;
}

QByteArray FileKeyStore::loadOrCreate()
{
    QFile existing(keyPath());
    if (existing.exists()) {
        if (existing.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = existing.read(keySize + 1);
            if (bytes.size() == keySize)
                return bytes;
            report(QStringLiteral("Key file %1 holds %2 bytes instead of %3: a new key replaces it")
                       .arg(keyPath()).arg(bytes.size()).arg(keySize));
        } else {
            report(QStringLiteral("Key file %1 cannot be read (%2): a new key replaces it")
                       .arg(keyPath(), existing.errorString()));
        }
    }

    if (sodium_init() < 0)
        report(QStringLiteral("libsodium failed to start"));
    QByteArray fresh(keySize, Qt::Uninitialized);
    randombytes_buf(fresh.data(), size_t(fresh.size()));

    if (!makePrivateFolder(m_dataDir, m_log)) {
        report(QStringLiteral("Cannot create the data directory %1: the key lasts this run only").arg(m_dataDir));
        return fresh;
    }
    QSaveFile file(keyPath());
    // Owner-only before the key is written, so it is never readable by others, not even briefly.
    const bool saved = file.open(QIODevice::WriteOnly) && file.setPermissions(ownerOnly)
        && file.write(fresh) == fresh.size() && file.commit();
    if (!saved) {
        report(QStringLiteral("Cannot save the key file %1 (%2): the key lasts this run only")
                   .arg(keyPath(), file.errorString()));
        return fresh;
    }
    QFile::setPermissions(keyPath(), ownerOnly); // a replaced file keeps its old mode otherwise
    return fresh;
}

void FileKeyStore::report(const QString &text) const
{
    if (m_log)
        m_log->line(text);
    else
        qCWarning(lcCamillero).noquote() << text;
}

} // namespace platform
