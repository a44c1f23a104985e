#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <tuple>

namespace records {

class DateTime;

// Text that may be none (JSON null) as well as empty.
using Text = std::optional<QString>;
// Records are shared: a screen that holds one holds the read buffer's own object.
template <class T>
using Ref = std::shared_ptr<T>;
template <class T>
using RefList = std::vector<Ref<T>>;

// One field of a record: its JSON key and the member it maps to. Each record lists its fields
// once, in declared order, in a static fields() tuple; readers, writers, the cache encoding and
// equality all walk that list.
template <class Record, class Type>
struct Field {
    const char *name;
    Type Record::*member;
};

template <class Record, class Type>
constexpr Field<Record, Type> field(const char *name, Type Record::*member)
{
    return {name, member};
}

// Calls f(field) for every field of R, in declared order.
template <class R, class F>
constexpr void forEachField(F &&f)
{
    std::apply([&](const auto &...fs) { (f(fs), ...); }, R::fields());
}

} // namespace records
