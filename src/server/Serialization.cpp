#include "Serialization.h"

#include "platform/Log.h"
#include "store/Storage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace server {

const QString SERIALIZATION::fileName = QStringLiteral("/executionqueue.dat");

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
    std::unordered_map<const UpdateComponent *, Encoded> kept;
    kept.reserve(data.size());
    QByteArray out = QByteArrayLiteral("{\"format\":") + QByteArray::number(formatVersion) + QByteArrayLiteral(",\"data\":[");
    bool first = true;
    for (const UpdateComponentRef &item : data) {
        if (!item)
            continue;
        auto found = m_encoded.find(item.get());
        Encoded encoded = found != m_encoded.end() && found->second.matches(*item) ? found->second : encodeItem(*item);
        if (!first)
            out += ',';
        first = false;
        out += encoded.json;
        kept.emplace(item.get(), std::move(encoded));
    }
    out += "]}";
    m_encoded = std::move(kept);
    return out;
}

bool SERIALIZATION::Save()
{
    return m_storage->replace(fileName, encode());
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
    const std::optional<QByteArray> bytes = m_storage->read(fileName);
    if (!bytes) {
        // Nothing at all is the first run; a file that is there but could not be read must not be
        // replaced by the empty list the next save writes.
        if (QFile::exists(m_storage->path(fileName)))
            m_storage->setAside(fileName, QStringLiteral("the queue file cannot be read"));
        return;
    }
    std::vector<UpdateComponentRef> items;
    QString why;
    if (!decode(*bytes, items, why)) {
        m_storage->log().line(QStringLiteral("EQ queue file damaged (%1); starting with an empty queue").arg(why));
        m_storage->setAside(fileName, why);
        return;
    }
    data = std::move(items);
}

} // namespace server
