#pragma once

#include "UpdateComponent.h"

#include <QByteArray>
#include <QString>
#include <unordered_map>
#include <vector>

namespace store {
class Storage;
}

namespace server {

// The pending writes, the one in flight included, persisted whole in "/executionqueue.dat".
// Payloads are sealed with the storage's cipher; everything else is plain JSON.
class SERIALIZATION {
public:
    static const QString fileName;

    explicit SERIALIZATION(store::Storage &storage) : m_storage(&storage) {}

    std::vector<UpdateComponentRef> data;

    // Replaces the file durably; false (logged, previous file kept) when it could not be written.
    bool Save();
    // The file's list, or an empty one when there is no file. A file that cannot be read back
    // (damaged, sealed under another key) is set aside as ".corrupt", logged, and gives an empty list.
    void Load();

    QByteArray encode();

private:
    bool decode(const QByteArray &bytes, std::vector<UpdateComponentRef> &items, QString &why) const;
    QString sealed(const UpdateComponent &item);

    struct Sealed {
        QString plain;
        QString text;
    };

    store::Storage *m_storage;
    // Sealing every payload at every save would dominate a long queue's add; an item's sealed
    // text is reused while its payload is unchanged.
    std::unordered_map<const UpdateComponent *, Sealed> m_sealed;
};

} // namespace server
