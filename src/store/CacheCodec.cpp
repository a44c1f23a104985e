/*
 * Writes and reads the binary form of the cache files. A frame is built by writeHeader(), then the
 * put() calls, then seal(); reading goes through openFrame(), the get() calls and finished(), in
 * that order. Each get() must mirror its put() byte for byte, as the stream carries no field names
 * or types. Reads share one Reader, whose position moves forward and whose first error is the one
 * reported.
 */
#include "CacheCodec.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace store::cache {

namespace {

constexpr quint32 Magic = 0x43414D43; // "CAMC"
constexpr quint16 FormatVersion = 1;
// Magic, format version and schema: 14 bytes, the offsets openFrame() reads at.
constexpr qsizetype HeaderSize = 4 + 2 + 8;
constexpr auto DigestKind = QCryptographicHash::Blake2b_256;
// 256 bits; it has to change along with DigestKind.
constexpr qsizetype DigestSize = 32;
constexpr qint64 MaxTicks = 3'155'378'975'999'999'999;

// Keeps the first reason, since later failures are usually its consequence. Returns false so that
// a reader can fail in one statement.
bool failed(Reader &r, const QString &why)
{
    if (r.error.isEmpty())
        r.error = why;
    return false;
}

// `why` may be null: openFrameOf() passes null on its second attempt.
bool setWhy(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return false;
}

} // namespace

void put(Writer &w, qint32 v) { w.out << v; }
void put(Writer &w, bool v) { w.out << quint8(v ? 1 : 0); }

// The flag keeps an absent text apart from a present one, and the stream's own length keeps a null
// string apart from an empty one.
void put(Writer &w, const records::Text &v)
{
    put(w, v.has_value());
    if (v)
        w.out << *v;
}

void put(Writer &w, const records::OptInt &v)
{
    put(w, v.has_value());
    if (v)
        w.out << *v;
}

void put(Writer &w, const records::DateTime &v) { w.out << qint64(v.ticks()) << quint8(v.kind()); }

void put(Writer &w, const records::OptDateTime &v)
{
    put(w, v.has_value());
    if (v)
        put(w, *v);
}

// The cipher works on UTF-8 bytes, so a sealed text is a byte array on disk, not the UTF-16 that
// put() writes.
void putSealed(Writer &w, const records::Text &v)
{
    put(w, v.has_value());
    if (v)
        w.out << w.cipher.seal(v->toUtf8());
}

// QDataStream's forms: integers big-endian; a string or byte array as its byte length (all ones
// for a null one) and its bytes, a string's in UTF-16 big-endian.
namespace {

constexpr quint32 NullLength = 0xFFFFFFFF;

// The next n bytes, or nullptr (and the error) when the body ends before them.
const char *take(Reader &r, qsizetype n)
{
    // Checked before `at` moves, so a refused read leaves the position where it was.
    if (r.end - r.at < n) {
        failed(r, QStringLiteral("the records end too soon"));
        return nullptr;
    }
    const char *at = r.at;
    r.at += n;
    return at;
}

template <class T>
bool takeNumber(Reader &r, T &v)
{
    const char *at = take(r, sizeof(T));
    if (!at)
        return false;
    v = qFromBigEndian<T>(at);
    return true;
}

// A length-prefixed run of bytes; `null` for the all-ones length.
bool takeBlock(Reader &r, QByteArrayView &block, bool &null)
{
    quint32 length = 0;
    if (!takeNumber(r, length))
        return false;
    // Must be tested before taking the bytes, or the marker would be read as a length of
    // 4294967295.
    null = length == NullLength;
    if (null) {
        block = {};
        return true;
    }
    const char *at = take(r, qsizetype(length));
    if (!at)
        return false;
    block = QByteArrayView(at, qsizetype(length));
    return true;
}

} // namespace

bool getPresence(Reader &r, bool &present)
{
    quint8 flag = 0;
    if (!takeNumber(r, flag))
        return false;
    // put() writes only 0 or 1, so another value means the reader is out of step with the data.
    if (flag > 1)
        return failed(r, QStringLiteral("a flag of %1").arg(flag));
    present = flag == 1;
    return true;
}

bool get(Reader &r, quint32 &v) { return takeNumber(r, v); }
bool get(Reader &r, qint32 &v) { return takeNumber(r, v); }
bool get(Reader &r, bool &v) { return getPresence(r, v); }

// A text field: a presence flag, then, when present, its block (which may be the null block).
bool takeTextBlock(Reader &r, bool &present, QByteArrayView &block, bool &null)
{
    // When the field is absent, `block` and `null` are left untouched, so callers look at
    // `present` first.
    return getPresence(r, present) && (!present || takeBlock(r, block, null));
}

bool get(Reader &r, records::Text &v)
{
    bool present = false, null = false;
    QByteArrayView block;
    if (!takeTextBlock(r, present, block, null))
        return false;
    v.reset();
    if (!present)
        return true;
    if (null) {
        v = QString();
        return true;
    }
    // Each UTF-16 unit takes two bytes: a block of 10 gives 5 units, a block of 9 cannot be text.
    if (block.size() % 2 != 0)
        return failed(r, QStringLiteral("a text of an odd byte length"));
    if (block.isEmpty()) {
        v = QString(QLatin1StringView("")); // empty, not null, as it was written
        return true;
    }
    QString text(block.size() / 2, Qt::Uninitialized);
    qFromBigEndian<char16_t>(block.data(), text.size(), text.data());
    v = std::move(text);
    return true;
}

bool get(Reader &r, records::DateTime &v)
{
    qint64 ticks = 0;
    quint8 kind = 0;
    if (!takeNumber(r, ticks) || !takeNumber(r, kind))
        return false;
    // Checked before the cast below, so a stray byte never becomes a Kind.
    if (ticks < 0 || ticks > MaxTicks || kind > quint8(records::DateTime::Kind::Local))
        return failed(r, QStringLiteral("a date-time out of range"));
    v = records::DateTime(ticks, records::DateTime::Kind(kind));
    return true;
}

// A presence flag, then the value when present.
template <class T>
bool getOptional(Reader &r, std::optional<T> &v)
{
    bool present = false;
    if (!getPresence(r, present))
        return false;
    v.reset();
    if (!present)
        return true;
    T value{};
    // Overload resolution picks the reader for T; a failure leaves `v` empty.
    if (!get(r, value))
        return false;
    v = std::move(value);
    return true;
}

bool get(Reader &r, records::OptInt &v) { return getOptional(r, v); }
bool get(Reader &r, records::OptDateTime &v) { return getOptional(r, v); }

const QString sealedUnderAnotherKey = QStringLiteral("a sealed field does not open with this device's key");

bool getSealed(Reader &r, records::Text &v)
{
    bool present = false, null = false;
    QByteArrayView block;
    if (!takeTextBlock(r, present, block, null))
        return false;
    v.reset();
    if (!present)
        return true;
    // The file's bytes stay where they are; the cipher only reads them.
    const auto plain = r.cipher.open(QByteArray::fromRawData(block.data(), block.size()));
    if (!plain)
        return failed(r, sealedUnderAnotherKey);
    v = QString::fromUtf8(*plain);
    return true;
}

void writeHeader(QDataStream &out, quint64 schema)
{
    // Pins the stream's encoding whatever Qt the program runs with. The setting stays on the
    // stream, so the header has to be written before the records.
    out.setVersion(QDataStream::Qt_6_4);
    out << Magic << FormatVersion << schema;
}

// The digest covers the header as well as the records, so nothing may be appended afterwards.
QByteArray seal(QByteArray bytes)
{
    bytes += QCryptographicHash::hash(bytes, DigestKind);
    return bytes;
}

bool openFrame(const QByteArray &bytes, QByteArrayView &body, quint64 schema, QString *why)
{
    const QByteArrayView all(bytes);
    if (all.size() < HeaderSize || qFromBigEndian<quint32>(all.data()) != Magic)
        return setWhy(why, QStringLiteral("not a cache file"));
    const quint16 version = qFromBigEndian<quint16>(all.data() + 4);
    const quint64 fileSchema = qFromBigEndian<quint64>(all.data() + 6);
    // Where the digest starts. In a 100-byte file that is 68, which leaves bytes 14 to 67, 54 in
    // all, as the body.
    const qsizetype end = all.size() - DigestSize;
    // The size test guards the slices after it. Checking the digest before version and schema
    // means a damaged header is reported as damage, not as another version.
    if (end < HeaderSize || all.sliced(end) != QCryptographicHash::hash(all.first(end), DigestKind))
        return setWhy(why, QStringLiteral("damaged or truncated"));
    if (version != FormatVersion)
        return setWhy(why, QStringLiteral("format version %1, this build reads %2").arg(version).arg(FormatVersion));
    if (fileSchema != schema)
        return setWhy(why, QStringLiteral("written for another shape of the records"));
    body = all.sliced(HeaderSize, end - HeaderSize);
    return true;
}

QByteArrayView digestOf(const QByteArray &bytes)
{
    // Only takes the last bytes, without verifying them; the view is valid as long as `bytes` is.
    return bytes.size() < DigestSize ? QByteArrayView() : QByteArrayView(bytes).last(DigestSize);
}

bool finished(Reader &r, QString *why)
{
    // Leftover bytes are an error only if no read failed earlier, since a failed read also stops
    // short of the end. decodeRecord() ignores getRecord()'s result and relies on this check.
    if (r.error.isEmpty() && r.at != r.end)
        r.error = QStringLiteral("unexpected bytes after the records");
    return r.error.isEmpty() || setWhy(why, r.error);
}

} // namespace store::cache
