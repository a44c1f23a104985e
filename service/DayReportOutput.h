#pragma once

// The day's figures as the page reads them (JSON) and as a spreadsheet opens them (one CSV per
// table: RFC 4180, UTF-8 with a byte order mark, so the Spanish text comes out right).

#include "DayReport.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace service::report {

nlohmann::ordered_json toJson(const Figures &figures);

// The tables "Descargar CSV" gives, in the page's order.
const std::vector<std::string> &csvTables();
// One table as CSV; none for a name that is not one of csvTables().
std::optional<std::string> toCsv(const Figures &figures, const std::string &table);

// RFC 4180: quoted when it holds a comma, a quote or a line break, quotes doubled. A text that a
// spreadsheet would take for a formula (it starts with = + - @, a tab or a carriage return)
// gets a leading apostrophe: bearers type the reasons, and a reason must stay a reason.
std::string csvField(const std::string &text, bool isText = true);

} // namespace service::report
