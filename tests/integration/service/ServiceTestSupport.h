#pragma once

#include "ServiceHarness.h"

#include <set>
#include <string>

namespace servicetest {

using nlohmann::json;
using testsupport::ServiceHarness;

inline const std::string Epoch = "2020-01-01T00:00:00.000";

// The change stamp a device would send after holding `list`: its newest `field`.
inline std::string newest(const json &list, const char *field = "fechaModificacion")
{
    records::DateTime best;
    for (const auto &item : list)
        if (auto value = records::DateTime::fromIso(QString::fromStdString(item[field].get<std::string>())))
            best = std::max(best, *value);
    return list.empty() ? Epoch : best.toStamp().toStdString();
}

template <class T = int>
std::set<T> keys(const json &list, const char *key)
{
    std::set<T> out;
    for (const auto &item : list)
        out.insert(item[key].get<T>());
    return out;
}

// The element of `list` whose `key` is `value` (null, failing the test, when there is none).
inline const json &byKey(const json &list, const char *key, int value)
{
    static const json none;
    for (const auto &item : list)
        if (item[key] == value)
            return item;
    ADD_FAILURE() << "no element with " << key << " " << value;
    return none;
}

inline std::string traslados(int bearer, const std::string &stamp)
{
    return "/Traslados?idUsuario=" + std::to_string(bearer) + "&fechaModificacion=" + stamp;
}

} // namespace servicetest
