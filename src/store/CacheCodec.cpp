#include "CacheCodec.h"

#include <QCryptographicHash>

namespace store::cache {

namespace {

constexpr quint32 Magic = 0x43414D43; // "CAMC"
constexpr quint16 FormatVersion = 1;
constexpr qsizetype HeaderSize = 4 + 2 + 8;
constexpr auto DigestKind = QCryptographicHash::Blake2b_256;
constexpr qsizetype DigestSize = 32;
constexpr qint64 MaxTicks = 3'155'378'975'999'999'999;

bool failed(Reader &r, const QString &why)
{
    if (r.error.isEmpty())
        r.error = why;
    return false;
}

bool ok(Reader &r) { return r.in.status() == QDataStream::Ok || failed(r, QStringLiteral("the records end too soon")); }

bool setWhy(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return false;
}

} // namespace

void put(Writer &w, qint32 v) { w.out << v; }
void put(Writer &w, bool v) { w.out << quint8(v ? 1 : 0); }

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

void putSealed(Writer &w, const records::Text &v)
{
    put(w, v.has_value());
    if (v)
        w.out << w.cipher.seal(v->toUtf8());
}

bool getPresence(Reader &r, bool &present)
{
    quint8 flag = 0;
    r.in >> flag;
    if (!ok(r))
        return false;
    if (flag > 1)
        return failed(r, QStringLiteral("a flag of %1").arg(flag));
    present = flag == 1;
    return true;
}

bool get(Reader &r, qint32 &v)
{
    r.in >> v;
    return ok(r);
}

bool get(Reader &r, bool &v) { return getPresence(r, v); }

bool get(Reader &r, records::Text &v)
{
    bool present = false;
    if (!getPresence(r, present))
        return false;
    v.reset();
    if (!present)
        return true;
    QString text;
    r.in >> text;
    v = std::move(text);
    return ok(r);
}

bool get(Reader &r, records::OptInt &v)
{
    bool present = false;
    if (!getPresence(r, present))
        return false;
    v.reset();
    if (!present)
        return true;
    qint32 value = 0;
    r.in >> value;
    v = value;
    return ok(r);
}

bool get(Reader &r, records::DateTime &v)
{
    qint64 ticks = 0;
    quint8 kind = 0;
    r.in >> ticks >> kind;
    if (!ok(r))
        return false;
    if (ticks < 0 || ticks > MaxTicks || kind > quint8(records::DateTime::Kind::Local))
        return failed(r, QStringLiteral("a date-time out of range"));
    v = records::DateTime(ticks, records::DateTime::Kind(kind));
    return true;
}

bool get(Reader &r, records::OptDateTime &v)
{
    bool present = false;
    if (!getPresence(r, present))
        return false;
    v.reset();
    if (!present)
        return true;
    records::DateTime value;
    if (!get(r, value))
        return false;
    v = value;
    return true;
}

bool getSealed(Reader &r, records::Text &v)
{
    bool present = false;
    if (!getPresence(r, present))
        return false;
    v.reset();
    if (!present)
        return true;
    QByteArray sealed;
    r.in >> sealed;
    if (!ok(r))
        return false;
    const auto plain = r.cipher.open(sealed);
    if (!plain)
        return failed(r, QStringLiteral("a sealed field does not open with this device's key"));
    v = QString::fromUtf8(*plain);
    return true;
}

void writeHeader(QDataStream &out, quint64 schema)
{
    out.setVersion(QDataStream::Qt_6_4);
    out << Magic << FormatVersion << schema;
}

QByteArray seal(QByteArray bytes)
{
    bytes += QCryptographicHash::hash(bytes, DigestKind);
    return bytes;
}

bool openFrame(const QByteArray &bytes, QByteArray &body, quint64 schema, QString *why)
{
    QDataStream header(bytes);
    header.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    quint64 fileSchema = 0;
    header >> magic >> version >> fileSchema;
    if (header.status() != QDataStream::Ok || magic != Magic)
        return setWhy(why, QStringLiteral("not a cache file"));
    const qsizetype end = bytes.size() - DigestSize;
    if (end < HeaderSize
        || QByteArrayView(bytes).sliced(end) != QCryptographicHash::hash(QByteArrayView(bytes).first(end), DigestKind))
        return setWhy(why, QStringLiteral("damaged or truncated"));
    if (version != FormatVersion)
        return setWhy(why, QStringLiteral("format version %1, this build reads %2").arg(version).arg(FormatVersion));
    if (fileSchema != schema)
        return setWhy(why, QStringLiteral("written for another shape of the records"));
    body = bytes.mid(HeaderSize, end - HeaderSize);
    return true;
}

bool finished(Reader &r, QString *why)
{
    if (r.error.isEmpty() && r.in.status() != QDataStream::Ok)
        r.error = QStringLiteral("the records end too soon");
    if (r.error.isEmpty() && !r.in.atEnd())
        r.error = QStringLiteral("unexpected bytes after the records");
    return r.error.isEmpty() || setWhy(why, r.error);
}

} // namespace store::cache
