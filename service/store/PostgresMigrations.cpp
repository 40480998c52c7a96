#include "service/store/PostgresMigrations.h"

#include "service/store/Migrations.h"

namespace service {

namespace {

// Any number of our own, the same in every process: "serialise the migrations".
constexpr std::int64_t migrationLock = 0x51756f72696e01;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

int CurrentVersion(PostgresConnection& connection)
{
    auto cursor = connection.Query("SELECT MAX(version) FROM service_schema");
    if (!cursor.Next() || cursor.IsNull(0))
        return 0;
    return static_cast<int>(cursor.Int(0));
}

} // namespace

std::string PostgresDialect(const std::string& sqliteScript)
{
    std::string script = sqliteScript;
    // SQLite's INTEGER is 64 bits and its INTEGER PRIMARY KEY numbers rows by itself.
    ReplaceAll(script, " INTEGER PRIMARY KEY", " BIGSERIAL PRIMARY KEY");
    ReplaceAll(script, " INTEGER", " BIGINT");
    ReplaceAll(script, " REAL", " DOUBLE PRECISION");
    ReplaceAll(script, " BLOB", " BYTEA");
    // Favourites are listed newest first with SQLite's rowid breaking ties of the same second.
    ReplaceAll(script, "CREATE TABLE favourites (", "CREATE TABLE favourites (\n  rowid BIGSERIAL,");
    return script;
}

void ApplyMigrations(PostgresConnection& connection)
{
    PgTransaction transaction(connection);
    connection.Query("SELECT pg_advisory_xact_lock($1)", migrationLock);
    connection.ExecuteScript("CREATE TABLE IF NOT EXISTS service_schema (version BIGINT NOT NULL)");
    const auto scripts = MigrationScripts();
    const int found = CurrentVersion(connection);
    if (found > LatestSchemaVersion())
        throw StoreError(
            "the database was written by a newer service (schema version " + std::to_string(found) + ")");
    for (int version = found; version < LatestSchemaVersion(); ++version) {
        connection.ExecuteScript(PostgresDialect(scripts[static_cast<std::size_t>(version)]).c_str());
        connection.Execute("INSERT INTO service_schema (version) VALUES ($1)", version + 1);
    }
    transaction.Commit();
}

} // namespace service
