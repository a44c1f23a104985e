/*
 * Turns queued writes into lines of text and back. encodeItem seals a payload together with the
 * clear fields before it, and readItem must rebuild exactly those bytes to open it. decode picks
 * the form by the first byte and handles the writes one by one, in file order; what cannot be
 * parsed, opened or accepted by writable goes to setAside with a reason, and reading goes on. No
 * state is kept between calls.
 */
#include "QueueFile.h"

#include "ServiceUrl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

namespace server::queuefile {

namespace {

const QByteArray headerLine = QByteArrayLiteral("camillero-queue 2");
const QByteArray callKeptAsIs = QByteArrayLiteral("/?&=:");

// Confirmed counts 1 and in flight 2, so both together give '3'. readItem takes the same bits
// apart, and its range check and itemStart admit 0 to 3 only: a further flag means changing all of
// them.
char flagsOf(const UpdateComponent &item)
{
    return char('0' + (item.confirmed ? 1 : 0) + (item.executing ? 2 : 0));
}

// Where a line's write begins. Inside a line this text can only start another write, run into
// this one when the newline between them was damaged: no field holds a space.
const QRegularExpression &itemStart()
{
    static const QRegularExpression start(QStringLiteral("Q [0-3] "));
    return start;
}

// A file's lines, with a line that holds two writes cut in two.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    for (const QByteArray &line : bytes.split('\n')) {
        // Latin-1 makes one character of each byte, so match positions in the text are also byte
        // positions in the line.
        const QString text = QString::fromLatin1(line);
        qsizetype from = 0;
        // Searching from 1 skips the line's own opening. In "Q 1 PUT /a xxQ 0 POST /b yy" the
        // match is at 13, which gives "Q 1 PUT /a xx" and "Q 0 POST /b yy".
        for (auto it = itemStart().globalMatch(text, 1); it.hasNext();) {
            const qsizetype at = it.next().capturedStart();
            lines << line.mid(from, at - from);
            from = at;
        }
        lines << line.mid(from);
    }
    return lines;
}

bool readItem(const QByteArray &line, const platform::Cipher &cipher, UpdateComponent &item, QString &why)
{
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 5 || fields[0] != "Q" || fields[1].size() != 1 || fields[1][0] < '0' || fields[1][0] > '3') {
        why = QStringLiteral("not a write");
        return false;
    }
    // Strict decoding, since Qt by default skips illegal characters. The associated data ends
    // before the last space, just as encodeItem passed it; one byte more or less and no line would
    // open.
    const auto payload = cipher.open(QByteArray::fromBase64(fields[4], QByteArray::AbortOnBase64DecodingErrors),
                                     QByteArrayView(line).first(line.lastIndexOf(' ')));
    if (!payload) {
        why = QStringLiteral("damaged, or sealed by another device");
        return false;
    }
    const int flags = fields[1][0] - '0';
    item.confirmed = flags & 1;
    item.executing = flags & 2;
    item.method = QString::fromLatin1(fields[2]);
    item.call = QUrl::fromPercentEncoding(fields[3]);
    item.payload = QString::fromUtf8(*payload);
    return true;
}

// The earlier form: {"format":1,"data":[{"call","method","payload","confirmed","executing"}]}.
Contents decodeEarlier(const QByteArray &bytes, const platform::Cipher &cipher)
{
    Contents contents;
    contents.earlierForm = true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonValue list = document.object().value(QStringLiteral("data"));
    // Bytes that fail to parse give an empty object, hence no array: the whole input is then set
    // aside as one piece.
    if (!list.isArray() || document.object().value(QStringLiteral("format")).toInt() != 1) {
        const QString why = error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("unknown queue format");
        contents.setAside.push_back({bytes, why});
        return contents;
    }
    for (const QJsonValue &value : list.toArray()) {
        const QJsonObject entry = value.toObject();
        const QByteArray text = QJsonDocument(entry).toJson(QJsonDocument::Compact);
        const QJsonValue call = entry.value(QStringLiteral("call"));
        const QJsonValue method = entry.value(QStringLiteral("method"));
        const QJsonValue payload = entry.value(QStringLiteral("payload"));
        if (!call.isString() || !method.isString() || !payload.isString()) {
            contents.setAside.push_back({text, QStringLiteral("incomplete")});
            continue;
        }
        // No associated data here, because this form sealed the payload alone.
        const auto plain = cipher.open(QByteArray::fromBase64(payload.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors));
        if (!plain) {
            contents.setAside.push_back({text, QStringLiteral("damaged, or sealed by another device")});
            continue;
        }
        auto item = std::make_shared<UpdateComponent>();
        item->call = call.toString();
        item->method = method.toString();
        item->payload = QString::fromUtf8(*plain);
        item->confirmed = entry.value(QStringLiteral("confirmed")).toBool();
        item->executing = entry.value(QStringLiteral("executing")).toBool();
        QString why;
        if (writable(*item, &why))
            contents.items.push_back(std::move(item));
        else
            contents.setAside.push_back({text, why});
    }
    return contents;
}

} // namespace

QByteArray header()
{
    return headerLine + '\n';
}

QByteArray encodeItem(const UpdateComponent &item, const platform::Cipher &cipher)
{
    QByteArray clear = QByteArrayLiteral("Q ");
    clear += flagsOf(item);
    // Percent-encoding keeps spaces and newlines out of the call, which the splitting in linesOf
    // and readItem relies on: a confirmed POST to "/a b" starts "Q 1 POST /a%20b". A literal "%"
    // becomes "%25", so decoding restores it.
    clear += ' ' + item.method.toLatin1() + ' ' + QUrl::toPercentEncoding(item.call, callKeptAsIs);
    return clear + ' ' + cipher.seal(item.payload.toUtf8(), clear).toBase64() + '\n';
}

Contents decode(const QByteArray &bytes, const platform::Cipher &cipher)
{
    if (bytes.startsWith('{'))
        return decodeEarlier(bytes, cipher);
    Contents contents;
    for (const QByteArray &line : linesOf(bytes)) {
        // The header is skipped but not required: if it is damaged, that line is set aside and the
        // writes below it are still read.
        if (line.isEmpty() || line == headerLine)
            continue;
        auto item = std::make_shared<UpdateComponent>();
        QString why;
        if (readItem(line, cipher, *item, why) && writable(*item, &why))
            contents.items.push_back(std::move(item));
        else
            contents.setAside.push_back({line, why});
    }
    return contents;
}

bool writable(const UpdateComponent &item, QString *why)
{
    // The comparison is exact, so "put" is turned down too.
    if (item.method != u"PUT" && item.method != u"POST") {
        if (why)
            *why = QStringLiteral("the method is not one the application writes with");
        return false;
    }
    // Any well-formed base will do: only the path's own shape is judged here.
    return urlUnder(QStringLiteral("http://service.invalid"), item.call, why).has_value();
}

} // namespace server::queuefile
