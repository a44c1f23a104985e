#pragma once

// Field-by-field equality of two records, driven by their field lists: date-times must also
// agree on their kind, nested records are compared by content.

#include "Field.h"

#include <type_traits>

namespace records {

template <class R>
bool sameRecord(const R &a, const R &b);

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
bool sameValue(const T &a, const T &b)
{
    if constexpr (IsRef<T>::value) {
        if (!a || !b)
            return !a && !b;
        return sameRecord(*a, *b);
    } else {
        return a == b;
    }
}

} // namespace detail

template <class R>
bool sameRecord(const R &a, const R &b)
{
    bool same = true;
    forEachField<R>([&](const auto &f) { same = same && detail::sameValue(a.*(f.member), b.*(f.member)); });
    return same;
}

} // namespace records
