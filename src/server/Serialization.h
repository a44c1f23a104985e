#pragma once

#include "UpdateComponent.h"
#include "store/Storage.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <unordered_map>
#include <vector>

namespace server {

// The pending writes, the one in flight included, persisted in "/executionqueue.dat" (QueueFile.h):
// each change is a line added at the file's end, and the file is written whole again once the
// lines of writes gone outweigh those still queued, so a change costs the same however long the
// queue is. The writes the service refused for good are kept the same way in a file of their own
// beside it, always written whole.
class SERIALIZATION {
public:
    static const QString fileName;
    static const QString refusedFileName;

    explicit SERIALIZATION(store::Storage &storage, QString file = fileName)
        : m_storage(&storage), m_fileName(std::move(file))
    {
    }
    const QString &file() const { return m_fileName; }
    // The queue's files, for the device key check: a key that opens one of their writes is the key
    // that sealed them.
    static std::vector<store::SealedFile> sealedFiles();

    std::vector<UpdateComponentRef> data;
    // Where the walk of each transfer stands, by idTraslado (records the queue does not read).
    std::map<qint32, QByteArray> positions;

    // Writes the file whole, its lines numbered again from 1; durable unless asked otherwise.
    // False (logged, previous file kept) when it could not be written.
    bool Save(store::Durability durability = store::Durability::Flush);
    // The write (already at the end of `data`) at the file's end: there when this returns, on
    // disk after the next sync(). After an append that failed, the next one writes the file whole.
    bool append(const UpdateComponentRef &item);
    // Writes already at the end of `data`, in their order, the same way in one append.
    bool append(const std::vector<UpdateComponentRef> &items);
    // The newest position of a transfer, the same way; an empty record: it has none any more.
    bool appendPosition(qint32 idTraslado, const QByteArray &record);
    // Marks a write that has left `data` as gone. Not synced: should a crash lose the mark, the
    // write is sent again and the service takes it as a repeat.
    void appendRemoval(const UpdateComponent *item);
    // What was added since the last sync, on disk (one wait for the disk however many lines).
    bool sync();
    bool syncDue() const { return m_syncDue; }
    // The lines no longer needed outweigh those still needed: a Save() would shrink the file.
    bool compactionDue() const;
    // Whether everything in memory is in the file (an append or a save failed since the last
    // save that landed: not).
    bool whole() const { return m_whole; }

    // The file's writes and positions, or none when there is no file. A line that cannot be read
    // back (damaged, sealed under another key, or a write the application never makes) is kept in
    // NAME.corrupt and logged, and so is each line found missing, repeated or out of its place (by
    // its number); the intact writes load in their order. An empty file is moved aside whole. The
    // file itself is not rewritten here: the caller saves once it has noted what was lost.
    void Load();
    // What the last Load() found it could not give back of the bearer's: writes and positions.
    int lostAtLoad() const { return m_lostAtLoad; }
    // Whether the last Load() found anything to mend (a Save() then writes the file clean).
    bool damagedAtLoad() const { return m_damagedAtLoad; }

    QByteArray encode(); // the whole file, numbered again from 1

private:
    store::Storage *m_storage;
    QString m_fileName;
    std::unordered_map<const UpdateComponent *, quint64> m_numbers; // the file's number of each write
    quint64 m_last = 0;       // the highest number in the file
    qsizetype m_lines = 0;    // the file's lines after its first
    bool m_whole = true;
    bool m_syncDue = false;
    int m_lostAtLoad = 0;
    bool m_damagedAtLoad = false;
};

} // namespace server
