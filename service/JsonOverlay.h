#pragma once

// The console changes records by naming only the fields it changes: those are laid over the
// stored record's JSON and the result read back, so every value is checked as the wire form is.

#include "records/Json.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>

namespace service {

// Keys the caller handles itself (not fields of R) are listed in `skip`.
template <class R>
std::optional<R> overlay(const R &stored, const nlohmann::json &changes, QString *error,
                         const std::set<std::string> &skip = {})
{
    if (!changes.is_object()) {
        *error = QStringLiteral("expected a JSON object");
        return std::nullopt;
    }
    auto merged = nlohmann::ordered_json::parse(records::json::write(stored).toStdString());
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    for (auto change = changes.begin(); change != changes.end(); ++change) {
        if (skip.count(change.key()))
            continue;
        auto field = merged.end();
        for (auto it = merged.begin(); it != merged.end(); ++it)
            if (lower(it.key()) == lower(change.key()))
                field = it;
        if (field == merged.end()) {
            *error = QStringLiteral("unknown field %1").arg(QString::fromStdString(change.key()));
            return std::nullopt;
        }
        *field = change.value();
    }
    return records::json::read<R>(QByteArray::fromStdString(merged.dump()), error);
}

} // namespace service
