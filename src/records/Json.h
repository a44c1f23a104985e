#pragma once

// The JSON form of every record, driven by its field list: compact objects with every key in
// declared order on writing; keys matched without regard to case on reading, unknown keys
// ignored, and any value that does not convert failing the whole text with an error that names
// the key.

#include "JsonFields.h"

#include <initializer_list>
#include <optional>

namespace records::json {

template <class R>
QByteArray write(const R &record)
{
    detail::Writer w;
    detail::writeRecord(record, w);
    return w.take();
}

template <class R>
QByteArray writeList(const RefList<R> &list)
{
    detail::Writer w;
    detail::FieldOps<RefList<R>>::write(w, nullptr, list);
    return w.take();
}

// The list container's form: {"data":[...]}.
template <class R>
QByteArray writeData(const RefList<R> &list)
{
    detail::Writer w;
    w.beginObject();
    detail::FieldOps<RefList<R>>::write(w, "data", list);
    w.endObject();
    return w.take();
}

template <class R>
std::optional<R> read(const QByteArray &text, QString *error = nullptr)
{
    R record;
    if (!detail::parse(text, detail::Top::Object, &record, &detail::tableOf<R>(), {}, error))
        return std::nullopt;
    return record;
}

// maxRecords: a list holding more is no list (0: any number). required: keys each record must
// hold, in any letter case; a record without one fails the text, since its default would be
// taken for the service's word, unless incomplete is given: it then lists such records'
// positions (from 0) and they are read with their defaults.
template <class R>
std::optional<RefList<R>> readList(const QByteArray &text, QString *error = nullptr, qint64 maxRecords = 0,
                                   std::initializer_list<const char *> required = {},
                                   std::vector<qint64> *incomplete = nullptr)
{
    RefList<R> list;
    detail::ListTarget target = detail::listTarget(list);
    target.maxRecords = maxRecords;
    target.required = detail::requiredSlots(*target.table, required);
    target.incomplete = incomplete;
    if (!detail::parse(text, detail::Top::List, nullptr, nullptr, target, error))
        return std::nullopt;
    return list;
}

// From {"data":[...]}; a missing "data" gives an empty list.
template <class R>
std::optional<RefList<R>> readData(const QByteArray &text, QString *error = nullptr)
{
    auto envelope = read<detail::DataEnvelope<R>>(text, error);
    if (!envelope)
        return std::nullopt;
    return std::move(envelope->data);
}

// Reading fills a missing key with its default; where a decision rests on a value, this tells
// whether the text is one object holding each of these keys (in any letter case) with a value
// other than null: none when it does, otherwise the reason.
std::optional<QString> missingKey(const QByteArray &text, std::initializer_list<const char *> keys);

} // namespace records::json
