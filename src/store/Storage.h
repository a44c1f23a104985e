#pragma once

#include "platform/KeyStore.h"
#include "platform/Log.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace store {

// The application's private data directory: durable whole-file replacement, reading, and moving a
// damaged file aside. Protected fields are sealed with the key store's key.
class Storage {
public:
    Storage(QString dataDir, platform::KeyStore &keys, platform::Log &log);

    const QString &dataDir() const { return m_dataDir; }
    QString path(const QString &fileName) const; // fileName begins with "/"
    // Writes temp, flushes, renames, then fsyncs the folder. On failure the previous file stays
    // and the failure is logged; returns false.
    bool replace(const QString &fileName, const QByteArray &bytes);
    // Nothing when the file does not exist (not an error); an unreadable file also gives nothing
    // and is logged.
    std::optional<QByteArray> read(const QString &fileName) const;
    // Renames the file to NAME.corrupt (replacing an older one) and logs why.
    void setAside(const QString &fileName, const QString &why);

    const platform::Cipher &cipher() const { return m_cipher; }
    platform::Log &log() const { return m_log; }

private:
    void syncFolder() const;

    QString m_dataDir;
    platform::Cipher m_cipher;
    platform::Log &m_log;
};

} // namespace store
