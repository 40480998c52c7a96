#pragma once

#include "service/store/PostgresConnection.h"

#include <string>

namespace service {

// Brings a PostgreSQL database up to the newest schema version: the same
// steps, numbered the same way, as the SQLite file takes. Several processes
// starting at once migrate one after the other (an advisory lock).
void ApplyMigrations(PostgresConnection& connection);

// One SQLite migration step in PostgreSQL's words: 64-bit integers, doubles,
// bytea, generated row ids, and a `rowid` where queries order by insertion.
std::string PostgresDialect(const std::string& sqliteScript);

} // namespace service
