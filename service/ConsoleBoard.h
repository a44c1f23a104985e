#pragma once

// What the console's page shows, read from the hospital as JSON: the board of bearers, the
// transfers of the day, the chat with the console, the lists its forms pick from, and one
// transfer's history.

#include <nlohmann/json.hpp>

#include <QtGlobal>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace service {

class Hospital;
class Contacts;

namespace console {

using Json = nlohmann::ordered_json;

// The console's own user: sender of its messages, receiver of the bearers'.
constexpr qint32 ConsoleUser = 16;

using StateNames = std::map<qint32, std::string>;
StateNames stateNames(Hospital &hospital);
std::string stateName(const StateNames &names, qint32 code);

Json bearersBoard(Hospital &hospital, const Contacts &contacts);
// The day's transfers (open, or due or changed within the last 24 hours), as a JSON array
// written straight from the records; with `only`, just those of them, and `gone` gets the ones
// of `only` that are no longer the day's; with `first`, only that many rows from the top. The
// condition on alias r takes the oldest time as ?1.
std::string transfersOfTheDay(Hospital &hospital, const std::vector<qint32> *only = nullptr,
                              std::vector<qint32> *gone = nullptr, int first = 0);
std::string dayClause();
// The console's chat of the last 2 days; with `only`, just those messages.
std::string consoleMessages(Hospital &hospital, const std::vector<qint32> *only = nullptr);
// The lists the page picks from and names by (sites, means, accessories, types, states, reasons,
// bearers); the patients, a far longer list, apart.
Json catalogue(Hospital &hospital);
Json patients(Hospital &hospital);
std::optional<Json> transferHistory(Hospital &hospital, qint32 idTraslado);

} // namespace console
} // namespace service
