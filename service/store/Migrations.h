#pragma once

#include "service/store/SqliteConnection.h"

#include <span>

namespace service {

// Brings the schema up to the newest version, one transaction per step. The
// version lives in a table of our own because other parts of the service keep
// their tables in the same file.
void ApplyMigrations(SqliteConnection& connection);

int LatestSchemaVersion();

// The steps as written for SQLite, from version 1 on. Other engines translate
// them (PostgresMigrations), so that every engine walks the same versions.
std::span<const char* const> MigrationScripts();

} // namespace service
