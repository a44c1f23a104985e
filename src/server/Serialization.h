#pragma once

#include "UpdateComponent.h"
#include "store/Storage.h"

#include <QByteArray>
#include <QString>
#include <unordered_map>
#include <vector>

namespace server {

// The pending writes, the one in flight included, persisted whole in "/executionqueue.dat", one
// sealed line per write (QueueFile.h). The writes the service refused for good are kept the
// same way in a file of their own beside it.
class SERIALIZATION {
public:
    static const QString fileName;
    static const QString refusedFileName;

    explicit SERIALIZATION(store::Storage &storage, QString file = fileName)
        : m_storage(&storage), m_fileName(std::move(file))
    {
    }
    const QString &file() const { return m_fileName; }

    std::vector<UpdateComponentRef> data;

    // Replaces the file, durably unless asked otherwise; false (logged, previous file kept) when it
    // could not be written.
    bool Save(store::Durability durability = store::Durability::Flush);
    // The file's list, or an empty one when there is no file. A write that cannot be read back
    // (damaged, sealed under another key, or one the application never makes) is kept in
    // NAME.corrupt and logged, and the intact ones load in order; the file is then rewritten
    // without it (and in the current form, when it was in the earlier one).
    void Load();

    QByteArray encode();

private:
    struct Encoded {
        QString call;
        QString method;
        QString payload;
        bool confirmed;
        bool executing;
        QByteArray line;
        quint64 generation = 0; // the last encode() that used it
        bool matches(const UpdateComponent &item) const
        {
            return confirmed == item.confirmed && executing == item.executing && payload == item.payload &&
                   call == item.call && method == item.method;
        }
    };

    Encoded encodeItem(const UpdateComponent &item) const;

    store::Storage *m_storage;
    QString m_fileName;
    // Every add rewrites the whole file; sealing and encoding a long queue each time would cost
    // more than the durable write itself, so an item's entry is reused while it is unchanged.
    std::unordered_map<const UpdateComponent *, Encoded> m_encoded;
    quint64 m_generation = 0;
};

} // namespace server
