#include "Serialization.h"

#include "QueueFile.h"
#include "platform/Log.h"
#include "store/Storage.h"

#include <QFile>

namespace server {

const QString SERIALIZATION::fileName = QStringLiteral("/executionqueue.dat");
const QString SERIALIZATION::refusedFileName = QStringLiteral("/refusedwrites.dat");

SERIALIZATION::Encoded SERIALIZATION::encodeItem(const UpdateComponent &item) const
{
    return {item.call, item.method, item.payload, item.confirmed, item.executing,
            queuefile::encodeItem(item, m_storage->cipher())};
}

QByteArray SERIALIZATION::encode()
{
    ++m_generation;
    std::vector<const QByteArray *> entries;
    entries.reserve(data.size());
    qsizetype size = 0;
    for (const UpdateComponentRef &item : data) {
        if (!item)
            continue;
        auto [found, added] = m_encoded.try_emplace(item.get());
        Encoded &encoded = found->second;
        if (added || !encoded.matches(*item))
            encoded = encodeItem(*item);
        encoded.generation = m_generation;
        entries.push_back(&encoded.line);
        size += encoded.line.size();
    }
    // Entries of items that have left the list (usually the one just accepted) are dropped.
    if (m_encoded.size() > entries.size())
        std::erase_if(m_encoded, [this](const auto &entry) { return entry.second.generation != m_generation; });

    QByteArray out = queuefile::header();
    out.reserve(out.size() + size);
    for (const QByteArray *entry : entries)
        out += *entry;
    return out;
}

bool SERIALIZATION::Save(store::Durability durability)
{
    return m_storage->replace(m_fileName, encode(), durability);
}

void SERIALIZATION::Load()
{
    data.clear();
    m_encoded.clear();
    const std::optional<QByteArray> bytes = m_storage->read(m_fileName);
    if (!bytes) {
        // Nothing at all is the first run; a file that is there but could not be read must not be
        // replaced by the empty list the next save writes.
        if (QFile::exists(m_storage->path(m_fileName)))
            m_storage->setAside(m_fileName, QStringLiteral("the file cannot be read"));
        return;
    }
    queuefile::Contents contents = queuefile::decode(*bytes, m_storage->cipher());
    data = std::move(contents.items);
    bool kept = true;
    if (!contents.setAside.empty()) {
        QByteArrayList parts;
        for (const queuefile::SetAside &part : contents.setAside) {
            parts << part.text;
            m_storage->log().line(QStringLiteral("EQ queue file damaged: a part of %1 is set aside (%2)")
                                      .arg(m_storage->path(m_fileName), part.why));
        }
        kept = m_storage->keepAside(m_fileName, parts.join('\n'));
        m_storage->log().line(kept ? QStringLiteral("EQ %1 part(s) kept in %2.corrupt; %3 write(s) go on")
                                         .arg(parts.size()).arg(m_storage->path(m_fileName)).arg(data.size())
                                   : QStringLiteral("EQ the damaged part(s) of %1 could not be kept; the file stays as it is")
                                         .arg(m_storage->path(m_fileName)));
    }
    // Rewritten without what was set aside, unless that could not be kept elsewhere first.
    if (kept && (!contents.setAside.empty() || contents.earlierForm))
        Save();
}

} // namespace server
