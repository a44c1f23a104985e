#pragma once

// The private byte form of the cache files: a header (magic, format version, a fingerprint of the
// record type's fields), the records field by field (date-times as ticks and kind), and a digest
// of everything before it, so damaged, truncated or foreign files are told apart from good ones.
// Passwords and push tokens are sealed with the key store's key; in memory they are plain.

#include "platform/KeyStore.h"
#include "records/Records.h"

#include <QByteArrayView>
#include <QDataStream>
#include <QIODevice>
#include <type_traits>

namespace store::cache {

// Which fields a file holds sealed: the users' passwords always, their push tokens in files
// written since the form that seals them (earlier files hold them plain and are still read).
struct Sealing {
    bool pushToken = true;
    static Sealing earlier() { return {false}; }
};

struct Writer {
    QDataStream &out;
    const platform::Cipher &cipher;
    Sealing sealing = {};
};

// Reads straight from the file's bytes (written by QDataStream, big-endian), never past `end`.
struct Reader {
    const char *at;
    const char *end;
    const platform::Cipher &cipher;
    QString error; // set by the first failure
    Sealing sealing = {};
};

void put(Writer &w, qint32 v);
void put(Writer &w, bool v);
void put(Writer &w, const records::Text &v);
void put(Writer &w, const records::OptInt &v);
void put(Writer &w, const records::DateTime &v);
void put(Writer &w, const records::OptDateTime &v);
void putSealed(Writer &w, const records::Text &v);
bool get(Reader &r, quint32 &v);
bool get(Reader &r, qint32 &v);
bool get(Reader &r, bool &v);
bool get(Reader &r, records::Text &v);
bool get(Reader &r, records::OptInt &v);
bool get(Reader &r, records::DateTime &v);
bool get(Reader &r, records::OptDateTime &v);
bool getSealed(Reader &r, records::Text &v);
// The reason a read gives when a sealed field does not open under the reader's key.
extern const QString sealedUnderAnotherKey;
bool getPresence(Reader &r, bool &present);

// Fields kept sealed on disk.
template <class R, class T>
bool isSealed(const records::Field<R, T> &f, Sealing sealing)
{
    using records::UsuarioCamillero;
    if constexpr (std::is_same_v<R, UsuarioCamillero> && std::is_same_v<T, records::Text>)
        return f.member == &UsuarioCamillero::password || (sealing.pushToken && f.member == &UsuarioCamillero::pushNotificationID);
    else
        return false;
}

template <class R>
void putRecord(Writer &w, const R &record);
template <class R>
bool getRecord(Reader &r, R &record);

template <class U>
void put(Writer &w, const records::Ref<U> &v)
{
    put(w, bool(v));
    if (v)
        putRecord(w, *v);
}

template <class U>
bool get(Reader &r, records::Ref<U> &v)
{
    bool present = false;
    if (!getPresence(r, present))
        return false;
    v.reset();
    if (!present)
        return true;
    v = std::make_shared<U>();
    return getRecord(r, *v);
}

template <class R>
void putRecord(Writer &w, const R &record)
{
    records::forEachField<R>([&](const auto &f) {
        if (isSealed(f, w.sealing)) {
            if constexpr (std::is_same_v<std::decay_t<decltype(record.*(f.member))>, records::Text>)
                putSealed(w, record.*(f.member));
        } else {
            put(w, record.*(f.member));
        }
    });
}

template <class R>
bool getRecord(Reader &r, R &record)
{
    bool ok = true;
    records::forEachField<R>([&](const auto &f) {
        if (!ok)
            return;
        if constexpr (std::is_same_v<std::decay_t<decltype(record.*(f.member))>, records::Text>)
            ok = isSealed(f, r.sealing) ? getSealed(r, record.*(f.member)) : get(r, record.*(f.member));
        else
            ok = get(r, record.*(f.member));
    });
    return ok;
}

// A fingerprint of the field names and types: a file written for another shape of the record is
// foreign, not misread.
template <class R>
void describe(QByteArray &out, Sealing sealing);

template <class T>
void describeType(QByteArray &out, Sealing sealing)
{
    using namespace records;
    if constexpr (std::is_same_v<T, qint32>) out += 'i';
    else if constexpr (std::is_same_v<T, bool>) out += 'b';
    else if constexpr (std::is_same_v<T, Text>) out += 't';
    else if constexpr (std::is_same_v<T, OptInt>) out += "?i";
    else if constexpr (std::is_same_v<T, DateTime>) out += 'd';
    else if constexpr (std::is_same_v<T, OptDateTime>) out += "?d";
    else { out += "r("; describe<typename T::element_type>(out, sealing); out += ')'; }
}

template <class R>
void describe(QByteArray &out, Sealing sealing)
{
    records::forEachField<R>([&](const auto &f) {
        out += f.name;
        out += isSealed(f, sealing) ? "=s" : "=";
        describeType<std::decay_t<decltype(std::declval<R &>().*(f.member))>>(out, sealing);
        out += ';';
    });
}

template <class R>
quint64 schemaOf(Sealing sealing = {})
{
    static const auto of = [](Sealing s) {
        QByteArray text;
        describe<R>(text, s);
        quint64 h = 14'695'981'039'346'656'037ull; // FNV-1a
        for (char c : text)
            h = (h ^ quint8(c)) * 1'099'511'628'211ull;
        return h;
    };
    static const quint64 current = of({}), earlier = of(Sealing::earlier());
    return sealing.pushToken ? current : earlier;
}

bool openFrame(const QByteArray &bytes, QByteArrayView &body, quint64 schema, QString *why);

// The frame of a file in the current form, or else in the earlier one (then `sealing` says so).
template <class R>
bool openFrameOf(const QByteArray &bytes, QByteArrayView &body, Sealing &sealing, QString *why)
{
    sealing = {};
    if (openFrame(bytes, body, schemaOf<R>(), why))
        return true;
    if (schemaOf<R>(Sealing::earlier()) == schemaOf<R>() || !openFrame(bytes, body, schemaOf<R>(Sealing::earlier()), nullptr))
        return false;
    sealing = Sealing::earlier();
    return true;
}

// Frame: header before the body, digest after it. openFrame() checks both and gives the body, a
// view into `bytes`.
void writeHeader(QDataStream &out, quint64 schema);
QByteArray seal(QByteArray bytes); // appends the digest
bool openFrame(const QByteArray &bytes, QByteArrayView &body, quint64 schema, QString *why);
bool finished(Reader &r, QString *why); // the records ended cleanly, exactly at the body's end
// The digest that ends a sealed frame (empty for fewer bytes): equal digests, equal files.
QByteArrayView digestOf(const QByteArray &bytes);

template <class R>
QByteArray encodeList(const records::RefList<R> &list, const platform::Cipher &cipher)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writeHeader(out, schemaOf<R>());
    Writer w{out, cipher};
    out << quint32(list.size());
    for (const auto &record : list)
        putRecord(w, *record);
    return seal(std::move(bytes));
}

// `earlier`, when given, tells whether the file was in the earlier form (so worth rewriting).
template <class R>
std::optional<records::RefList<R>> decodeList(const QByteArray &bytes, const platform::Cipher &cipher, QString *why,
                                              bool *earlier = nullptr)
{
    QByteArrayView body;
    Sealing sealing;
    if (!openFrameOf<R>(bytes, body, sealing, why))
        return std::nullopt;
    if (earlier)
        *earlier = !sealing.pushToken;
    Reader r{body.data(), body.data() + body.size(), cipher, {}, sealing};
    quint32 count = 0;
    records::RefList<R> list;
    if (get(r, count)) {
        // A record takes at least a byte: a damaged count cannot make this reserve much.
        list.reserve(std::min<qsizetype>(count, r.end - r.at));
        for (quint32 i = 0; i < count; ++i) {
            auto record = std::make_shared<R>();
            if (!getRecord(r, *record))
                break;
            list.push_back(std::move(record));
        }
    }
    if (!finished(r, why))
        return std::nullopt;
    return list;
}

template <class R>
QByteArray encodeRecord(const R &record, const platform::Cipher &cipher)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writeHeader(out, schemaOf<R>());
    Writer w{out, cipher};
    putRecord(w, record);
    return seal(std::move(bytes));
}

template <class R>
std::optional<R> decodeRecord(const QByteArray &bytes, const platform::Cipher &cipher, QString *why,
                              bool *earlier = nullptr)
{
    QByteArrayView body;
    Sealing sealing;
    if (!openFrameOf<R>(bytes, body, sealing, why))
        return std::nullopt;
    if (earlier)
        *earlier = !sealing.pushToken;
    Reader r{body.data(), body.data() + body.size(), cipher, {}, sealing};
    R record;
    getRecord(r, record);
    if (!finished(r, why))
        return std::nullopt;
    return record;
}

} // namespace store::cache
