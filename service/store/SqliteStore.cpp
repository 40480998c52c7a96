/*
 * Migrates the database during construction, before a caller can reach the domain stores.
 */
#include "service/store/SqliteStore.h"

#include "service/store/Migrations.h"

namespace service {

SqliteStore::SqliteStore(const std::string& path, std::size_t maxConnections)
    : _pool(path, maxConnections)
{
    auto connection = _pool.Acquire();
    ApplyMigrations(*connection);
}

Stores SqliteStore::Domains()
{
    // These are references to members, so they must not outlive this SqliteStore.
    return Stores { _catalogue, _views, _sessions, _accounts, _favourites, _texts, _settings, _throttle };
}

} // namespace service
