/*
 * Gives a test a working Storage over a throwaway directory, and lets it read, overwrite and list
 * the stored files directly, without going through the store's own reading and writing.
 */
#pragma once

// A private data folder in a temporary directory with a fixed key and a captured log.

#include "platform/KeyStore.h"
#include "platform/Log.h"
#include "store/Storage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace store::fixtures {

struct DataFolder {
    QTemporaryDir dir;
    platform::MemoryKeyStore keys;
    platform::CaptureLog log;
    // Must stay the last member: its initialiser uses dir, keys and log, which are built in
    // declaration order, and Storage is destroyed before them.
    std::unique_ptr<Storage> storage = std::make_unique<Storage>(dir.path() + QStringLiteral("/data"), keys, log);

    QString path(const QString &fileName) const { return storage->path(fileName); }
    QByteArray bytes(const QString &fileName) const
    {
        QFile f(path(fileName));
        // A file that cannot be opened and an empty one look alike here; files() tells them apart.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString &fileName, const QByteArray &content) const
    {
        QFile f(path(fileName));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(content);
    }
    QStringList files() const { return QDir(storage->dataDir()).entryList(QDir::Files, QDir::Name); }
};

} // namespace store::fixtures
