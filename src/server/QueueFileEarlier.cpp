/*
 * Reads two older layouts of the queue's file into the write objects used today: a single text
 * line, or a whole JSON document. Both check the shape first, then open the sealed payload with
 * the cipher, and copy fields into a write only once it has opened. The line reader answers for
 * one write and leaves `item` untouched on failure; the document reader collects good and bad
 * entries side by side, so one bad entry does not stop the rest.
 */
#include "QueueFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

// The queue files of earlier versions, read so that a phone updated with writes pending sends them.

namespace server::queuefile {

bool readUnnumbered(const QByteArray &line, const platform::Cipher &cipher, UpdateComponent &item, QString &why)
{
    const QList<QByteArray> fields = line.split(' ');
    // A doubled space yields an empty extra field, so the count of five refuses it too.
    if (fields.size() != 5 || fields[0] != "Q" || fields[1].size() != 1 || fields[1][0] < '0' || fields[1][0] > '3') {
        why = QStringLiteral("not a write");
        return false;
    }
    // Everything before the last space is the associated data: for "Q 1 PUT /a X" that is "Q 1 PUT
    // /a", so the flags, method and call must be byte for byte what was sealed.
    const auto payload = cipher.open(QByteArray::fromBase64(fields[4], QByteArray::AbortOnBase64DecodingErrors),
                                     QByteArrayView(line).first(line.lastIndexOf(' ')));
    if (!payload) {
        why = QStringLiteral("damaged, or sealed by another device");
        return false;
    }
    // Bit 0 is confirmed and bit 1 is executing: '2' gives executing alone, '3' gives both.
    const int flags = fields[1][0] - '0';
    item.confirmed = flags & 1;
    item.executing = flags & 2;
    item.method = QString::fromLatin1(fields[2]);
    item.call = QUrl::fromPercentEncoding(fields[3]);
    item.payload = QString::fromUtf8(*payload);
    return true;
}

// The earlier form: {"format":1,"data":[{"call","method","payload","confirmed","executing"}]}.
Contents decodeJson(const QByteArray &bytes, const platform::Cipher &cipher)
{
    Contents contents;
    // Set before anything can fail: SERIALIZATION::Load() counts an earlier form as something to
    // mend, even when every entry is intact.
    contents.earlierForm = true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonValue list = document.object().value(QStringLiteral("data"));
    // Bytes that do not parse give an empty object, so they end here as well, and the whole input
    // is kept as one part.
    if (!list.isArray() || document.object().value(QStringLiteral("format")).toInt() != 1) {
        const QString why = error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("unknown queue format");
        contents.setAside.push_back({bytes, why});
        return contents;
    }
    for (const QJsonValue &value : list.toArray()) {
        const QJsonObject entry = value.toObject();
        // The entry written out again in compact form, not its original bytes; taken here so that
        // each refusal below can keep it.
        const QByteArray text = QJsonDocument(entry).toJson(QJsonDocument::Compact);
        const QJsonValue call = entry.value(QStringLiteral("call"));
        const QJsonValue method = entry.value(QStringLiteral("method"));
        const QJsonValue payload = entry.value(QStringLiteral("payload"));
        if (!call.isString() || !method.isString() || !payload.isString()) {
            contents.setAside.push_back({text, QStringLiteral("incomplete")});
            continue;
        }
        const auto plain = cipher.open(QByteArray::fromBase64(payload.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors));
        if (!plain) {
            contents.setAside.push_back({text, QStringLiteral("damaged, or sealed by another device")});
            // Only a payload that fails to open counts here, not an incomplete entry:
            // SERIALIZATION::sealedFiles() reads this count as a sign of the wrong key.
            ++contents.unopened;
            continue;
        }
        auto item = std::make_shared<UpdateComponent>();
        item->call = call.toString();
        item->method = method.toString();
        item->payload = QString::fromUtf8(*plain);
        item->confirmed = entry.value(QStringLiteral("confirmed")).toBool();
        item->executing = entry.value(QStringLiteral("executing")).toBool();
        QString why;
        // This form has no line numbers, so the write gets 0 and lastNumber stays 0.
        if (writable(*item, &why))
            contents.items.push_back({std::move(item), 0});
        else
            contents.setAside.push_back({text, why});
    }
    return contents;
}

} // namespace server::queuefile
