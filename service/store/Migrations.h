#pragma once

#include "service/store/SqliteConnection.h"

namespace service {

// Brings the schema up to the newest version, one transaction per step. The
// version lives in a table of our own because other parts of the service keep
// their tables in the same file.
void ApplyMigrations(SqliteConnection& connection);

int LatestSchemaVersion();

} // namespace service
