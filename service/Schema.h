#pragma once

// The database's tables and indexes, all of them here, as one list of migrations in the order
// they were added: the database keeps how many of them it has had (its schema version), and
// each start runs the ones after that, in one transaction. What a later version adds goes at
// the end, never in between. A database made before the version was kept has had none: the
// first ones each leave what already exists as it is.

#include "Database.h"

#include <string>
#include <vector>

namespace service {

const std::vector<std::string> &schemaStatements();
// Brings the database to the list's last version (throws SqlError for one made by a newer
// version of the service).
void createSchema(Database &db);
// How many of the list's migrations the database has had.
int schemaVersion(Database &db);
// A statement of the list as the engine takes it.
std::string schemaStatementFor(Database::Engine engine, const std::string &statement);

// The state codes of a closed transfer as SQL list text ("8, 9, 10, 11, 13"). A query for open
// transfers says "idEstado NOT IN (" + closedStates() + ")" in these very terms, so that
// SQLite reads them from the index of open transfers instead of every transfer ever made.
const std::string &closedStates();

} // namespace service
