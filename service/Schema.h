#pragma once

// The database's tables and indexes, all of them here, as one list of statements in the order
// they were added. Each one leaves a database that already has what it makes as it is, so the
// whole list runs at every start; what a later version adds goes at its end.

#include <string>
#include <vector>

namespace service {

class Database;

const std::vector<std::string> &schemaStatements();
void createSchema(Database &db);

// The state codes of a closed transfer as SQL list text ("8, 9, 10, 11, 13"). A query for open
// transfers says "idEstado NOT IN (" + closedStates() + ")" in these very terms, so that
// SQLite reads them from the index of open transfers instead of every transfer ever made.
const std::string &closedStates();

} // namespace service
