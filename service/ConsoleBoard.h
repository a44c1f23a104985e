#pragma once

// What the console's page shows, read from the hospital as JSON: the board of bearers, the
// transfers of the day, the chat with the console, the lists its forms pick from, and one
// transfer's history.

#include <nlohmann/json.hpp>

#include <QtGlobal>

#include <optional>
#include <string>

namespace service {

class Hospital;
class Contacts;

namespace console {

using Json = nlohmann::ordered_json;

// The console's own user: sender of its messages, receiver of the bearers'.
constexpr qint32 ConsoleUser = 16;

Json bearersBoard(Hospital &hospital, const Contacts &contacts);
// The two long lists, as JSON arrays written straight from the records.
std::string transfersOfTheDay(Hospital &hospital);
std::string consoleMessages(Hospital &hospital);
Json catalogue(Hospital &hospital);
std::optional<Json> transferHistory(Hospital &hospital, qint32 idTraslado);

} // namespace console
} // namespace service
