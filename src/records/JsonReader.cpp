/*
 * Reads JSON text into records in one pass, without knowing their types, by walking the tables
 * built from their field lists. parse() gives a RecordSax to the nlohmann parser, whose events
 * open and close frames on a stack; a key picks a slot of the top frame, and the value that
 * follows goes through that slot's functions. A callback that returns false ends the parse, with
 * the reason in error. By then the target may be partly filled, so its content counts only on
 * success. missingKey() works apart from this and builds a document tree.
 */
#include "Json.h"
#include "JsonFields.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <nlohmann/json.hpp>

namespace records::json::detail {

namespace {

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

bool fail(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return false;
}

// Folds only ASCII letters and only on the key's side, so lower must already be in lower case, as
// Slot::lower and lowerKey() give it.
bool equalsLower(std::string_view key, const std::string &lower)
{
    if (key.size() != lower.size())
        return false;
    for (size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if ((c >= 'A' && c <= 'Z' ? char(c + 32) : c) != lower[i])
            return false;
    }
    return true;
}

std::string lowerKey(std::string_view key)
{
    std::string lower(key);
    for (char &c : lower)
        c = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
    return lower;
}

// One open object or list, or a whole value being skipped. The pointers own nothing: records live
// in shared pointers held by their list or parent field, so a growing list does not move a record
// that is still being read.
struct Frame {
    enum Kind { Object, List, Skip } kind;
    const Table *table = nullptr;
    void *record = nullptr;
    int slot = -1; // the field the pending key named; -1 for a key no field has
    // The last slot matched, where find() goes on from; -1 makes it begin with the first entry.
    int hint = -1;
    ListTarget list;
    qint64 count = 0;  // List: records so far
    int depth = 0;     // Skip: nesting left to close
    quint64 held = 0;  // Object: the slots a value came for

    static Frame object(const Table *table, void *record) { return {Object, table, record, -1, -1, {}, 0, 0, 0}; }
    static Frame listOf(ListTarget target) { return {List, nullptr, nullptr, -1, -1, target, 0, 0, 0}; }
    // Depth starts at 1 because the bracket that caused the skip is already open.
    static Frame skip() { return {Skip, nullptr, nullptr, -1, -1, {}, 0, 1, 0}; }
};

// Streams the parser's events straight into the records, so no document tree is built.
class RecordSax {
public:
    using json = nlohmann::json;

    // An Object at the top uses record and table, a List uses only list; the other arguments may
    // be empty.
    RecordSax(Top top, void *record, const Table *table, ListTarget list)
        : m_top(top), m_record(record), m_table(table), m_list(list) {}

    QString error;

    bool null() { return scalar(make(Scalar::Null)); }
    bool boolean(bool b) { return scalar(make(Scalar::Bool, b)); }
    bool number_integer(json::number_integer_t v) { return scalar(make(Scalar::Int, false, v)); }
    bool number_unsigned(json::number_unsigned_t v) { return scalar(make(Scalar::UInt, false, 0, v)); }
    // No field type takes a float, so only its spelling is kept, for the message: 1.0 for an int32
    // field fails, although it is a whole number.
    bool number_float(json::number_float_t, const json::string_t &s) { return scalar(make(Scalar::Float, false, 0, 0, s)); }
    bool string(json::string_t &s) { return scalar(make(Scalar::String, false, 0, 0, s)); }
    bool binary(json::binary_t &) { return failTop(QStringLiteral("binary data")); }

    bool key(json::string_t &k)
    {
        Frame &f = m_stack.back();
        if (f.kind == Frame::Object) {
            // An unknown key sets slot to -1 but leaves hint alone, so the next known key is still
            // tried in declared order.
            f.slot = f.table->find(k, f.hint);
            if (f.slot >= 0)
                f.hint = f.slot;
        }
        return true;
    }

    bool start_object(std::size_t)
    {
        if (m_stack.empty()) {
            if (m_top != Top::Object)
                return failTop(QStringLiteral("an object where a list was expected"));
            m_stack.push_back(Frame::object(m_table, m_record));
            return true;
        }
        // This reference must not be used after a push_back on m_stack, which may move the frames.
        Frame &f = m_stack.back();
        switch (f.kind) {
        case Frame::Skip:
            ++f.depth;
            return true;
        case Frame::List: {
            // Refused as it is read: a list of tiny records costs many times its text.
            if (f.list.maxRecords > 0 && f.count >= f.list.maxRecords)
                return failTop(QStringLiteral("more than %1 records").arg(f.list.maxRecords));
            // Counted before the record is read, so while it is open count is its position from 1,
            // as the messages use it.
            ++f.count;
            void *record = f.list.append(f.list.list);
            const Table *table = f.list.table;
            m_stack.push_back(Frame::object(table, record));
            return true;
        }
        case Frame::Object:
            break;
        }
        // An unknown key's object is passed over whole, however deep it nests.
        if (f.slot < 0)
            return skip();
        const Slot &s = f.table->entries[size_t(f.slot)];
        if (!s.beginObject)
            return failField(s, QStringLiteral("an object for ") + QLatin1String(s.typeName));
        const Table *table = nullptr;
        // The nested record is created empty here and then filled through its own frame, so a
        // repeated key starts again with a new record.
        void *record = s.beginObject(f.record, &table);
        m_stack.push_back(Frame::object(table, record));
        return true;
    }

    bool start_array(std::size_t)
    {
        if (m_stack.empty()) {
            if (m_top != Top::List)
                return failTop(QStringLiteral("a list where an object was expected"));
            m_stack.push_back(Frame::listOf(m_list));
            return true;
        }
        Frame &f = m_stack.back();
        switch (f.kind) {
        case Frame::Skip:
            ++f.depth;
            return true;
        case Frame::List:
            return failElement(f, QStringLiteral("a list"));
        case Frame::Object:
            break;
        }
        if (f.slot < 0)
            return skip();
        const Slot &s = f.table->entries[size_t(f.slot)];
        if (!s.beginArray)
            return failField(s, QStringLiteral("a list for ") + QLatin1String(s.typeName));
        // A list inside a record gets a target without limit or required keys; those apply only to
        // the top list that readList() sets up.
        const ListTarget target = s.beginArray(f.record);
        m_stack.push_back(Frame::listOf(target));
        return true;
    }

    // Required keys can be judged only once the record closes, as they may come in any order. Only
    // records directly in a list are checked.
    bool end_object()
    {
        if (m_stack.size() >= 2 && m_stack.back().kind == Frame::Object) {
            const Frame &parent = m_stack[m_stack.size() - 2];
            // With slots 0 and 2 required (binary 101) and only slot 0 held (001), missing is 100.
            const quint64 missing = parent.kind == Frame::List ? parent.list.required & ~m_stack.back().held : 0;
            if (missing && parent.list.incomplete) {
                // count is a position from 1, the caller's list counts from 0. The record itself
                // stays in the list.
                parent.list.incomplete->push_back(parent.count - 1);
            } else if (missing) {
                // The lowest set bit is the first missing field in declared order, slot 2 for 100.
                const Slot &s = m_stack.back().table->entries[size_t(std::countr_zero(missing))];
                error = QStringLiteral("record %1: no value for \"%2\"").arg(parent.count).arg(QLatin1String(s.name));
                return false;
            }
        }
        return close();
    }
    bool end_array() { return close(); }

    // The parser calls this for text it cannot parse. When another callback returns false it stops
    // without coming here, so that callback's reason stays in error.
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &e)
    {
        error = QStringLiteral("malformed JSON: ") + QString::fromUtf8(e.what());
        return false;
    }

private:
    static Scalar make(Scalar::Type type, bool b = false, qint64 i = 0, quint64 u = 0, std::string_view s = {})
    {
        return {type, b, i, u, s};
    }

    // Takes every scalar event. At the top and directly in a list a scalar is an error; under an
    // unknown key it is ignored; otherwise the slot's assign decides, also on null.
    bool scalar(const Scalar &v)
    {
        if (m_stack.empty())
            return failTop(describe(v) + (m_top == Top::Object ? QStringLiteral(" where an object was expected")
                                                                : QStringLiteral(" where a list was expected")));
        Frame &f = m_stack.back();
        if (f.kind == Frame::List)
            return failElement(f, describe(v));
        if (f.kind == Frame::Skip || f.slot < 0)
            return true;
        const Slot &s = f.table->entries[size_t(f.slot)];
        QString why;
        if (!s.assign(f.record, v, &why))
            return failField(s, why);
        // Null does not count as a value for a required key. The limit of 64 keeps the shift
        // within the mask and matches requiredSlots().
        if (v.type != Scalar::Null && f.slot < 64)
            f.held |= quint64(1) << f.slot;
        return true;
    }

    bool skip()
    {
        m_stack.push_back(Frame::skip());
        return true;
    }

    // A skip frame stands for all its nested brackets and goes only with the last one. For an
    // unknown key with {"a":[1]} depth runs 1, 2, 1, 0.
    bool close()
    {
        Frame &f = m_stack.back();
        if (f.kind != Frame::Skip || --f.depth == 0)
            m_stack.pop_back();
        return true;
    }

    bool failTop(const QString &why)
    {
        error = why;
        return false;
    }

    bool failElement(const Frame &list, const QString &what)
    {
        // The offending element was not counted, unlike a record, hence the + 1: [{}, 5] reports
        // record 2.
        error = QStringLiteral("record %1: %2 where an object was expected").arg(list.count + 1).arg(what);
        return false;
    }

    // Names the field as declared, not as the text spelled it. The record number is added only
    // when the failing object is itself a list element, not for one nested deeper.
    bool failField(const Slot &s, const QString &why)
    {
        error = QLatin1String(s.name) + QStringLiteral(": ") + why;
        if (m_stack.size() >= 2 && m_stack[m_stack.size() - 2].kind == Frame::List)
            error += QStringLiteral(" (record %1)").arg(m_stack[m_stack.size() - 2].count);
        return false;
    }

    Top m_top;
    void *m_record;
    const Table *m_table;
    ListTarget m_list;
    // Empty before the top value opens, which is how the callbacks recognise it.
    std::vector<Frame> m_stack;
};

// The parser reports non-negative integers as UInt and negative ones as Int, so both are handled.
// A value outside 32 bits, such as 2147483648, fails rather than being cut, and to keeps its old
// value.
bool assignInt(qint32 &to, const Scalar &v, QString *why, const char *typeName)
{
    if (v.type == Scalar::Int && v.i >= std::numeric_limits<qint32>::min() && v.i <= std::numeric_limits<qint32>::max()) {
        to = qint32(v.i);
        return true;
    }
    if (v.type == Scalar::UInt && v.u <= quint64(std::numeric_limits<qint32>::max())) {
        to = qint32(v.u);
        return true;
    }
    if (v.type == Scalar::Int)
        return fail(why, QStringLiteral("%1 out of range for %2").arg(v.i).arg(QLatin1String(typeName)));
    if (v.type == Scalar::UInt)
        return fail(why, QStringLiteral("%1 out of range for %2").arg(v.u).arg(QLatin1String(typeName)));
    return fail(why, describe(v) + QStringLiteral(" for ") + QLatin1String(typeName));
}

bool assignDate(DateTime &to, const Scalar &v, QString *why, const char *typeName)
{
    if (v.type != Scalar::String)
        return fail(why, describe(v) + QStringLiteral(" for ") + QLatin1String(typeName));
    const auto parsed = DateTime::fromIso(v.s);
    if (!parsed)
        return fail(why, QStringLiteral("malformed date-time \"%1\"").arg(fromUtf8(v.s)));
    to = *parsed;
    return true;
}

} // namespace

// Only slots 0 to 63 fit the mask; a field beyond them is left out like an unknown key.
quint64 requiredSlots(const Table &table, std::initializer_list<const char *> keys)
{
    quint64 mask = 0;
    for (const char *key : keys) {
        const int slot = table.find(key, -1);
        if (slot >= 0 && slot < 64)
            mask |= quint64(1) << slot;
    }
    return mask;
}

int Table::find(std::string_view key, int hint) const
{
    // Keys mostly arrive in declared order: try the one after the last match first.
    const int n = int(entries.size());
    // Wraps to the first entry after the last: with 5 entries, hint 4 gives 0, and so does -1.
    const int next = hint + 1 < n ? hint + 1 : 0;
    if (n > 0 && equalsLower(key, entries[size_t(next)].lower))
        return next;
    // Keys out of order cost a full scan but are found all the same.
    for (int i = 0; i < n; ++i) {
        if (equalsLower(key, entries[size_t(i)].lower))
            return i;
    }
    return -1;
}

QString describe(const Scalar &v)
{
    switch (v.type) {
    case Scalar::Null: return QStringLiteral("null");
    case Scalar::Bool: return QStringLiteral("a bool");
    case Scalar::Int:
    case Scalar::UInt: return QStringLiteral("an integer");
    case Scalar::Float: return QStringLiteral("a float (%1)").arg(fromUtf8(v.s));
    case Scalar::String: return QStringLiteral("a string");
    }
    return {};
}

bool assign(qint32 &to, const Scalar &v, QString *why) { return assignInt(to, v, why, TypeName<qint32>::value); }

// Takes only true and false; 0, 1 and "true" fail, and so does null.
bool assign(bool &to, const Scalar &v, QString *why)
{
    if (v.type != Scalar::Bool)
        return fail(why, describe(v) + QStringLiteral(" for a bool"));
    to = v.b;
    return true;
}

// Null becomes none while "" stays an empty text. Numbers and bools are refused, not turned into
// text.
bool assign(Text &to, const Scalar &v, QString *why)
{
    if (v.type == Scalar::Null)
        to.reset();
    else if (v.type == Scalar::String)
        to = fromUtf8(v.s);
    else
        return fail(why, describe(v) + QStringLiteral(" for a text"));
    return true;
}

bool assign(OptInt &to, const Scalar &v, QString *why)
{
    if (v.type == Scalar::Null) {
        to.reset();
        return true;
    }
    // Converted into a local first, so a failed value leaves to unchanged.
    qint32 value = 0;
    if (!assignInt(value, v, why, TypeName<OptInt>::value))
        return false;
    to = value;
    return true;
}

bool assign(DateTime &to, const Scalar &v, QString *why) { return assignDate(to, v, why, TypeName<DateTime>::value); }

bool assign(OptDateTime &to, const Scalar &v, QString *why)
{
    if (v.type == Scalar::Null) {
        to.reset();
        return true;
    }
    DateTime value;
    if (!assignDate(value, v, why, TypeName<OptDateTime>::value))
        return false;
    to = value;
    return true;
}

// Text after the top value also counts as malformed, as the parser is strict by default.
bool parse(const QByteArray &text, Top top, void *record, const Table *table, ListTarget list, QString *error)
{
    RecordSax sax(top, record, table, list);
    const char *begin = text.constData();
    if (nlohmann::json::sax_parse(begin, begin + text.size(), &sax))
        return true;
    if (error)
        *error = sax.error.isEmpty() ? QStringLiteral("malformed JSON") : sax.error;
    return false;
}

} // namespace records::json::detail

namespace records::json {

std::optional<QString> missingKey(const QByteArray &text, std::initializer_list<const char *> keys)
{
    // With exceptions turned off, malformed text gives a discarded value, which is no object, so
    // it gets the same reason as a list or a scalar.
    const auto document = nlohmann::json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    if (!document.is_object())
        return QStringLiteral("not one object");
    for (const char *key : keys) {
        const std::string lower = detail::lowerKey(key);
        // Keys that differ only in letter case are separate items here, and one with a value is
        // enough: "id":null beside "ID":5 holds the key.
        const bool held = std::any_of(document.items().begin(), document.items().end(), [&](const auto &item) {
            return detail::equalsLower(item.key(), lower) && !item.value().is_null();
        });
        if (!held)
            return QStringLiteral("no value for \"%1\"").arg(QLatin1String(key));
    }
    return std::nullopt;
}

} // namespace records::json
