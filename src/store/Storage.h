#pragma once

#include "platform/KeyStore.h"
#include "platform/Log.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>

namespace store {

// Flush: the new content is on disk before replace() returns. AtomicOnly: the new content is
// flushed and replaces the old one whole, but a crash soon after may bring back the old file; for
// changes whose loss is harmless, without the wait for the folder.
enum class Durability { Flush, AtomicOnly };

// The application's private data directory: durable whole-file replacement, reading, and moving a
// damaged file aside. Protected fields are sealed with the key store's key.
class Storage {
public:
    Storage(QString dataDir, platform::KeyStore &keys, platform::Log &log);

    const QString &dataDir() const { return m_dataDir; }
    QString path(const QString &fileName) const; // fileName begins with "/"
    // Writes temp, flushes, renames, then fsyncs the folder (not for AtomicOnly). On failure the
    // previous file stays and the failure is logged; returns false.
    bool replace(const QString &fileName, const QByteArray &bytes, Durability durability = Durability::Flush);
    // Nothing when the file does not exist (not an error); an unreadable file also gives nothing
    // and is logged.
    std::optional<QByteArray> read(const QString &fileName) const;
    // Renames the file to NAME.corrupt (NAME.corrupt.2 and so on when that is taken: nothing set
    // aside is ever replaced) and logs why.
    void setAside(const QString &fileName, const QString &why, const QString &suffix = QStringLiteral("corrupt"));
    // Adds a damaged part of the file, as a line, to NAME.corrupt; false (logged) when it could
    // not be written.
    bool keepAside(const QString &fileName, const QByteArray &part);
    // Files sealed in earlier runs open only under the key they were sealed with. A check file
    // sealed under the key tells whether the key store's key is still that one; when the key was
    // lost or replaced, the files listed are set aside whole as NAME.oldkey (kept, never
    // deleted), the log says why, and the application starts as a new device. True when it was.
    bool setAsideIfKeyChanged(const QStringList &sealedFiles);
    // The run ends as a kill would end it: from now on nothing reaches the disk (each refused
    // write is logged), so what the next start finds is what was on disk at this moment.
    void cutOff() { m_cutOff = true; }

    const platform::Cipher &cipher() const { return m_cipher; }
    platform::Log &log() const { return m_log; }

private:
    void syncFolder() const;

    bool writable(const QString &fileName) const;

    QString m_dataDir;
    std::atomic<bool> m_cutOff = false;
    platform::Cipher m_cipher;
    platform::Log &m_log;
};

} // namespace store
