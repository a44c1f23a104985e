#include "Serialization.h"

#include "platform/Log.h"
#include "store/Storage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace server {

const QString SERIALIZATION::fileName = QStringLiteral("/executionqueue.dat");
const QString SERIALIZATION::refusedFileName = QStringLiteral("/refusedwrites.dat");

namespace {
constexpr int formatVersion = 1;
}

SERIALIZATION::Encoded SERIALIZATION::encodeItem(const UpdateComponent &item) const
{
    const QByteArray sealed = m_storage->cipher().seal(item.payload.toUtf8()).toBase64();
    const QJsonObject entry{{QStringLiteral("call"), item.call},
                            {QStringLiteral("method"), item.method},
                            {QStringLiteral("payload"), QString::fromLatin1(sealed)},
                            {QStringLiteral("confirmed"), item.confirmed},
                            {QStringLiteral("executing"), item.executing}};
    return {item.call, item.method, item.payload, item.confirmed, item.executing,
            QJsonDocument(entry).toJson(QJsonDocument::Compact)};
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
        entries.push_back(&encoded.json);
        size += encoded.json.size() + 1;
    }
    // Entries of items that have left the list (usually the one just accepted) are dropped.
    if (m_encoded.size() > entries.size())
        std::erase_if(m_encoded, [this](const auto &entry) { return entry.second.generation != m_generation; });

    QByteArray out = QByteArrayLiteral("{\"format\":") + QByteArray::number(formatVersion) + QByteArrayLiteral(",\"data\":[");
    out.reserve(out.size() + size + 2);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i)
            out += ',';
        out += *entries[i];
    }
    out += "]}";
    return out;
}

bool SERIALIZATION::Save(store::Durability durability)
{
    return m_storage->replace(m_fileName, encode(), durability);
}

bool SERIALIZATION::decode(const QByteArray &bytes, std::vector<UpdateComponentRef> &items, QString &why) const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (!document.isObject()) {
        why = error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not a queue file");
        return false;
    }
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toInt() != formatVersion || !root.value(QStringLiteral("data")).isArray()) {
        why = QStringLiteral("unknown queue format");
        return false;
    }
    const QJsonArray list = root.value(QStringLiteral("data")).toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject entry = list.at(i).toObject();
        const QJsonValue call = entry.value(QStringLiteral("call"));
        const QJsonValue method = entry.value(QStringLiteral("method"));
        const QJsonValue payload = entry.value(QStringLiteral("payload"));
        if (!call.isString() || !method.isString() || !payload.isString()) {
            why = QStringLiteral("item %1 is incomplete").arg(i);
            return false;
        }
        const auto plain =
            m_storage->cipher().open(QByteArray::fromBase64(payload.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors));
        if (!plain) {
            why = QStringLiteral("item %1 cannot be decrypted").arg(i);
            return false;
        }
        auto item = std::make_shared<UpdateComponent>();
        item->call = call.toString();
        item->method = method.toString();
        item->payload = QString::fromUtf8(*plain);
        item->confirmed = entry.value(QStringLiteral("confirmed")).toBool();
        item->executing = entry.value(QStringLiteral("executing")).toBool();
        items.push_back(std::move(item));
    }
    return true;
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
    std::vector<UpdateComponentRef> items;
    QString why;
    if (!decode(*bytes, items, why)) {
        m_storage->log().line(QStringLiteral("EQ queue file damaged (%1); %2 starts as an empty list").arg(why, m_fileName));
        m_storage->setAside(m_fileName, why);
        return;
    }
    data = std::move(items);
}

} // namespace server
