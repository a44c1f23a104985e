#pragma once

// The machinery under Json.h: each record type's fields turned once into a table of entries that a
// type-independent reader and writer (JsonReader.cpp, JsonWriter.cpp) walk. Not for direct use.

#include "Records.h"

#include <QByteArray>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace records::json::detail {

// One JSON scalar as the parser saw it.
struct Scalar {
    enum Type { Null, Bool, Int, UInt, Float, String } type = Null;
    bool b = false;
    qint64 i = 0;
    quint64 u = 0;
    std::string_view s; // String: the decoded UTF-8 text; Float: its spelling
};

struct Table;

// Where the elements of a list go.
struct ListTarget {
    void *list = nullptr;
    void *(*append)(void *list) = nullptr; // adds a new record, returns it
    const Table *table = nullptr;
    qint64 maxRecords = 0;   // more fail the text; 0: any number
    quint64 required = 0;    // slots every record must hold (bit i: entries[i])
    // When set, a record without a required slot does not fail the text: it is read with its
    // defaults and its position (from 0) listed here, for the caller to decide on.
    std::vector<qint64> *incomplete = nullptr;
};

class Writer {
public:
    void beginObject(const char *key = nullptr);
    void endObject();
    void beginArray(const char *key = nullptr);
    void endArray();
    void put(const char *key, qint32 v);
    void put(const char *key, bool v);
    void put(const char *key, const Text &v);
    void put(const char *key, const OptInt &v);
    void put(const char *key, const DateTime &v);
    void put(const char *key, const OptDateTime &v);
    void putNull(const char *key);
    QByteArray take() { return QByteArray(m_out.data(), qsizetype(m_out.size())); }

private:
    void name(const char *key);
    std::string m_out;
    bool m_first = true;
};

// Conversions of one scalar to a field; false with the reason when it does not convert.
bool assign(qint32 &to, const Scalar &v, QString *why);
bool assign(bool &to, const Scalar &v, QString *why);
bool assign(Text &to, const Scalar &v, QString *why);
bool assign(OptInt &to, const Scalar &v, QString *why);
bool assign(DateTime &to, const Scalar &v, QString *why);
bool assign(OptDateTime &to, const Scalar &v, QString *why);
QString describe(const Scalar &v); // "null", "a string", ... for messages

struct Slot {
    const char *name;
    std::string lower; // for the case-insensitive key match
    const char *typeName;
    bool (*assign)(void *record, const Scalar &v, QString *why);
    // Nested record field: creates it and gives the record and its table; null otherwise.
    void *(*beginObject)(void *record, const Table **table);
    // List field: where its elements go; null otherwise.
    ListTarget (*beginArray)(void *record);
    void (*write)(const void *record, Writer &w);
};

struct Table {
    std::vector<Slot> entries;
    int find(std::string_view key, int hint) const; // -1 when no slot matches
};

template <class R>
const Table &tableOf();

template <class T> struct TypeName { static constexpr const char *value = "an object"; };
template <> struct TypeName<qint32> { static constexpr const char *value = "an int32"; };
template <> struct TypeName<bool> { static constexpr const char *value = "a bool"; };
template <> struct TypeName<Text> { static constexpr const char *value = "a text"; };
template <> struct TypeName<OptInt> { static constexpr const char *value = "an optional int32"; };
template <> struct TypeName<DateTime> { static constexpr const char *value = "a date-time"; };
template <> struct TypeName<OptDateTime> { static constexpr const char *value = "an optional date-time"; };
template <class T> struct TypeName<RefList<T>> { static constexpr const char *value = "a list"; };

template <class R>
void writeRecord(const R &record, Writer &w, const char *key = nullptr)
{
    w.beginObject(key);
    for (const Slot &s : tableOf<R>().entries)
        s.write(&record, w);
    w.endObject();
}

template <class R>
void *appendRecord(void *list)
{
    auto &l = *static_cast<RefList<R> *>(list);
    l.push_back(std::make_shared<R>());
    return l.back().get();
}

template <class R>
ListTarget listTarget(RefList<R> &list)
{
    return {&list, &appendRecord<R>, &tableOf<R>()};
}

// The slots of these keys as ListTarget::required; a key no field has is left out.
quint64 requiredSlots(const Table &table, std::initializer_list<const char *> keys);

// Per field type: how a scalar, an object, an array and a write are handled.
template <class T>
struct FieldOps {
    static bool assign(T &to, const Scalar &v, QString *why) { return detail::assign(to, v, why); }
    static void *beginObject(T &, const Table **) { return nullptr; }
    static constexpr bool nested = false, list = false;
    static void write(Writer &w, const char *key, const T &v) { w.put(key, v); }
};

template <class U>
struct FieldOps<Ref<U>> {
    static bool assign(Ref<U> &to, const Scalar &v, QString *why)
    {
        if (v.type == Scalar::Null) {
            to.reset();
            return true;
        }
        if (why)
            *why = describe(v) + QStringLiteral(" for an object");
        return false;
    }
    static void *beginObject(Ref<U> &to, const Table **table)
    {
        to = std::make_shared<U>();
        *table = &tableOf<U>();
        return to.get();
    }
    static constexpr bool nested = true, list = false;
    static void write(Writer &w, const char *key, const Ref<U> &v)
    {
        if (v)
            writeRecord(*v, w, key);
        else
            w.putNull(key);
    }
};

template <class U>
struct FieldOps<RefList<U>> {
    static bool assign(RefList<U> &, const Scalar &v, QString *why)
    {
        if (why)
            *why = describe(v) + QStringLiteral(" for a list");
        return false;
    }
    static constexpr bool nested = false, list = true;
    static void write(Writer &w, const char *key, const RefList<U> &v)
    {
        w.beginArray(key);
        for (const auto &r : v)
            writeRecord(*r, w);
        w.endArray();
    }
};

template <class R, std::size_t I>
Slot makeSlot()
{
    static constexpr auto f = std::get<I>(R::fields());
    using T = std::remove_reference_t<decltype(std::declval<R &>().*(f.member))>;
    using Ops = FieldOps<T>;
    Slot s;
    s.name = f.name;
    for (const char *c = f.name; *c; ++c)
        s.lower.push_back(char(*c >= 'A' && *c <= 'Z' ? *c + 32 : *c));
    s.typeName = TypeName<T>::value;
    s.assign = [](void *r, const Scalar &v, QString *why) { return Ops::assign(static_cast<R *>(r)->*(f.member), v, why); };
    s.beginObject = nullptr;
    if constexpr (Ops::nested)
        s.beginObject = [](void *r, const Table **t) { return Ops::beginObject(static_cast<R *>(r)->*(f.member), t); };
    s.beginArray = nullptr;
    if constexpr (Ops::list)
        s.beginArray = [](void *r) { return listTarget(static_cast<R *>(r)->*(f.member)); };
    s.write = [](const void *r, Writer &w) { Ops::write(w, f.name, static_cast<const R *>(r)->*(f.member)); };
    return s;
}

template <class R, std::size_t... I>
Table makeTable(std::index_sequence<I...>)
{
    return Table{{makeSlot<R, I>()...}};
}

template <class R>
const Table &tableOf()
{
    static const Table table = makeTable<R>(std::make_index_sequence<std::tuple_size_v<decltype(R::fields())>>{});
    return table;
}

// The JSON form of a list container: one key, "data".
template <class R>
struct DataEnvelope {
    RefList<R> data;
    static constexpr auto fields() { return std::tuple{field("data", &DataEnvelope::data)}; }
};

enum class Top { Object, List };
// Parses text into target (a record with its table, or a list); false with the error.
bool parse(const QByteArray &text, Top top, void *record, const Table *table, ListTarget list, QString *error);

} // namespace records::json::detail
