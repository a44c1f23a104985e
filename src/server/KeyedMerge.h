#pragma once

// Merge by key and newest stamp over the record lists of the read buffer.

#include "records/Records.h"

#include <QHashFunctions>
#include <algorithm>
#include <optional>
#include <type_traits>
#include <unordered_set>

namespace server {

template <class R>
using KeyOf = std::remove_cvref_t<decltype(std::declval<R &>().*R::key)>;

// Number keys by value; text keys exactly, case and every character, none only equal to none.
struct KeyHash {
    size_t operator()(qint32 key) const { return std::hash<qint32>()(key); }
    size_t operator()(const records::Text &key) const { return key ? qHash(*key) : size_t(0x9e3779b9u); }
};

// Removes every held record whose key comes in (duplicates included), then appends the incoming
// records themselves in their order. False when nothing came, so the caller saves nothing.
template <class R>
bool mergeByKey(records::RefList<R> &held, const records::RefList<R> &incoming)
{
    std::unordered_set<KeyOf<R>, KeyHash> keys;
    keys.reserve(incoming.size());
    for (const auto &record : incoming)
        if (record)
            keys.insert((*record).*R::key);
    if (keys.empty())
        return false;
    std::erase_if(held, [&](const records::Ref<R> &record) { return record && keys.count((*record).*R::key); });
    for (const auto &record : incoming)
        if (record)
            held.push_back(record);
    return true;
}

// The transfer list is whatever the last non-empty download held.
template <class R>
bool replaceAll(records::RefList<R> &held, const records::RefList<R> &incoming)
{
    if (std::none_of(incoming.begin(), incoming.end(), [](const auto &record) { return bool(record); }))
        return false;
    held.clear();
    for (const auto &record : incoming)
        if (record)
            held.push_back(record);
    return true;
}

inline std::optional<records::DateTime> asStamp(const records::DateTime &value) { return value; }
inline std::optional<records::DateTime> asStamp(const records::OptDateTime &value) { return value; }

// The greatest value by date and time alone (the kind plays no part) up to `latest`; nothing for
// an empty list. The greatest value past `latest`, if any, goes to `beyond`.
template <class R, class Member>
std::optional<records::DateTime> newest(const records::RefList<R> &list, Member R::*field, qint64 latest,
                                        std::optional<records::DateTime> *beyond = nullptr)
{
    std::optional<records::DateTime> best;
    for (const auto &record : list) {
        if (!record)
            continue;
        const auto value = asStamp((*record).*field);
        if (!value)
            continue;
        if (value->ticks() > latest) {
            if (beyond && (!*beyond || value->ticks() > (*beyond)->ticks()))
                *beyond = value;
        } else if (!best || value->ticks() > best->ticks()) {
            best = value;
        }
    }
    return best;
}

} // namespace server
