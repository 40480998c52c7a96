/*
 * Opens the engine that the target's form calls for and passes its store domains on; each
 * constructor fills one of the two store pointers and leaves the other null, which is how
 * Domains() tells them apart.
 */
#include "service/store/Database.h"

#include <filesystem>

namespace service {

std::unique_ptr<Database> Database::Open(const std::string& target, std::size_t maxConnections)
{
    if (IsPostgresUrl(target))
        return std::make_unique<Database>(std::make_unique<PostgresStore>(target, maxConnections));
    const auto parent = std::filesystem::path(target).parent_path();
    // A bare file name has no parent, hence no folder to create.
    if (!parent.empty())
        std::filesystem::create_directories(parent);
    return std::make_unique<Database>(std::make_unique<SqliteStore>(target, maxConnections));
}

Database::Database(std::unique_ptr<SqliteStore> sqlite)
    : _sqlite(std::move(sqlite))
{
}

Database::Database(std::unique_ptr<PostgresStore> postgres)
    : _postgres(std::move(postgres))
{
}

Stores Database::Domains()
{
    return _sqlite ? _sqlite->Domains() : _postgres->Domains();
}

} // namespace service
