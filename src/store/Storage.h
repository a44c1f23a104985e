#pragma once

#include "platform/KeyStore.h"
#include "platform/Log.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace platform {
class Worker;
}

namespace store {

// A file that holds sealed parts, and how to tell whether a key opens them: true when it opens
// what the file holds sealed, false when it opens none of it, nothing when the file holds nothing
// sealed to judge by (no sealed part, or too damaged to tell).
struct SealedFile {
    QString name;
    std::function<std::optional<bool>(const QByteArray &bytes, const platform::Cipher &cipher)> opens;
};

// Flush: the new content is on disk before replace() returns. AtomicOnly: the new content is
// flushed and replaces the old one whole, but a crash soon after may bring back the old file; for
// changes whose loss is harmless, without the wait for the folder.
enum class Durability { Flush, AtomicOnly };

// The application's private data directory: durable whole-file replacement, reading, and moving a
// damaged file aside. Protected fields are sealed with the key store's key.
class Storage {
public:
    Storage(QString dataDir, platform::KeyStore &keys, platform::Log &log);
    // Waits for the replacements still being made in the background.
    ~Storage();

    const QString &dataDir() const { return m_dataDir; }
    QString path(const QString &fileName) const; // fileName begins with "/"
    // Writes temp, flushes, renames, then fsyncs the folder (not for AtomicOnly). On failure the
    // previous file stays and the failure is logged; returns false.
    bool replace(const QString &fileName, const QByteArray &bytes, Durability durability = Durability::Flush);
    // The worker for replaceInBackground(); without one (the default) that replaces at once.
    void setWorker(platform::Worker *worker) { m_worker = worker; }
    // As replace(), made on the worker: the waits for the disk (some 15 ms on a busy phone) keep
    // away from the screen. Until the file is written, read() gives these bytes; the replacements
    // of one file land in the order asked. A failure is logged, and the previous file stays. For
    // files the device could download again or rebuild, never for the queue's.
    void replaceInBackground(const QString &fileName, const QByteArray &bytes);
    // Waits until every replacement asked in the background has landed or failed.
    void finishBackgroundWrites();
    // Adds the bytes at the end of the file in one write (made when missing), without waiting
    // for the disk: they survive the application's end at once, a power cut only after sync().
    // On failure the file is cut back to where it was (no half line stays), the failure is
    // logged, and false comes back; a full disk gives up the file's reserve as replace() does.
    bool append(const QString &fileName, const QByteArray &bytes);
    // Waits until what was appended to the file is on disk; false (logged) when it could not be.
    bool sync(const QString &fileName);
    // Nothing when the file does not exist (not an error); an unreadable file also gives nothing
    // and is logged.
    std::optional<QByteArray> read(const QString &fileName) const;
    // Keeps `bytes` of disk space for the saves of `fileName`, in NAME.reserve beside it: when the
    // disk is full, a save of that file gives the reserve up and lands all the same; the reserve
    // is made again once the disk has room. (Others fill a phone's disk too.)
    void reserveSpaceFor(const QString &fileName, qint64 bytes);
    // Bytes a save of the file may still add to it: the disk's free space and the reserve kept for
    // the file, less the file itself (a save writes the new file whole beside the old one).
    qint64 headroom(const QString &fileName) const;
    // Renames the file to NAME.corrupt (NAME.corrupt.2 and so on when that is taken: nothing set
    // aside is ever replaced) and logs why.
    void setAside(const QString &fileName, const QString &why, const QString &suffix = QStringLiteral("corrupt"));
    // Adds a damaged part of the file, as a line, to NAME.corrupt; false (logged) when it could
    // not be written.
    bool keepAside(const QString &fileName, const QByteArray &part);
    // Files sealed in earlier runs open only under the key they were sealed with. A check file
    // sealed under the key tells at once that the key store's key is still that one. When it does
    // not (missing, damaged, or sealed under another key) the files themselves decide: a key that
    // opens any of them is the device's, and the check file is written again; a key that opens
    // none of them was lost or replaced, and the files listed are set aside whole as NAME.oldkey
    // (kept, never deleted), the log says why, and the application starts as a new device. True
    // when it was; `setAsideBytes`, when given, gets what each file set aside held.
    bool setAsideIfKeyChanged(const std::vector<SealedFile> &sealedFiles,
                              std::map<QString, QByteArray> *setAsideBytes = nullptr);
    // The run ends as a kill would end it: from now on nothing reaches the disk (each refused
    // write is logged), so what the next start finds is what was on disk at this moment, the
    // replacements already asked in the background included.
    void cutOff();
    // While set, the disk is full as others would fill it: no byte is free and every write fails
    // with "No space left on device", after a reserve given up as well.
    void simulateFullDisk(bool full) { m_fullDisk = full; }

    const platform::Cipher &cipher() const { return m_cipher; }
    platform::Log &log() const { return m_log; }

private:
    void syncFolder() const;
    // One attempt; on failure `why` names the system's error and `error` is its errno.
    bool writeWhole(const QString &target, const QByteArray &bytes, Durability durability, QString &why, int &error);
    bool appendOnce(const QString &target, const QByteArray &bytes, QString &why, int &error);
    // After a save that landed: the reserve made again, if it had been given up and there is room.
    void restoreReserve(const QString &fileName, qint64 alsoFree);
    qint64 reservedFor(const QString &fileName) const;
    bool makeReserve(const QString &fileName, qint64 bytes, qint64 alsoFree);

    bool writable(const QString &fileName) const;
    std::optional<QByteArray> pendingBytes(const QString &fileName) const;

    QString m_dataDir;
    std::atomic<bool> m_cutOff = false;
    std::atomic<bool> m_fullDisk = false;
    mutable std::mutex m_reservesMutex;
    std::map<QString, qint64> m_reserves; // file name -> bytes kept for it
    std::set<QString> m_newFiles;         // made by an append, their folder entry not synced yet
    platform::Cipher m_cipher;
    platform::Log &m_log;

    // Replacements asked in the background and not landed yet: the newest bytes of each file,
    // with the number of the request that asked for them.
    platform::Worker *m_worker = nullptr;
    mutable std::mutex m_backgroundMutex;
    std::condition_variable m_backgroundDone;
    std::map<QString, std::pair<quint64, QByteArray>> m_pending;
    quint64 m_requests = 0;
    int m_running = 0; // asked and not yet landed or failed
};

} // namespace store
