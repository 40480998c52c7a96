#pragma once

#include "service/store/PostgresStore.h"
#include "service/store/SqliteStore.h"
#include "service/store/Stores.h"

#include <cstddef>
#include <memory>
#include <string>

namespace service {

// The one database behind the store domains: a SQLite file (the embedded
// default), or a PostgreSQL server that several service processes share,
// chosen by the target's form ("postgresql://..." or a file path).
class Database {
public:
    // Opens and migrates; a SQLite file's folder is made when missing.
    static std::unique_ptr<Database> Open(const std::string& target, std::size_t maxConnections);

    explicit Database(std::unique_ptr<SqliteStore> sqlite);
    explicit Database(std::unique_ptr<PostgresStore> postgres);
    Stores Domains();
    bool Shared() const { return _postgres != nullptr; }

private:
    std::unique_ptr<SqliteStore> _sqlite;
    std::unique_ptr<PostgresStore> _postgres;
};

} // namespace service
