#pragma once

#include "service/store/ConnectionPool.h"
#include "service/store/SqliteAccountStore.h"
#include "service/store/SqliteCatalogueStore.h"
#include "service/store/SqliteFavouriteStore.h"
#include "service/store/SqliteSessionStore.h"
#include "service/store/SqliteSettingStore.h"
#include "service/store/SqliteTextStore.h"
#include "service/store/SqliteThrottleStore.h"
#include "service/store/SqliteViewStore.h"
#include "service/store/Stores.h"

#include <cstddef>
#include <string>

namespace service {

// The service's one SQLite file (WAL mode) behind every store domain. The
// domains share one connection pool, and a call that spans domains (deleting a
// profile) stays one transaction.
class SqliteStore {
public:
    // Opens (creating if needed) the file and migrates it.
    SqliteStore(const std::string& path, std::size_t maxConnections);
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    Stores Domains();

private:
    ConnectionPool _pool;
    SqliteCatalogueStore _catalogue { _pool };
    SqliteViewStore _views { _pool };
    SqliteSessionStore _sessions { _pool };
    SqliteAccountStore _accounts { _pool };
    SqliteFavouriteStore _favourites { _pool };
    SqliteTextStore _texts { _pool };
    SqliteSettingStore _settings { _pool };
    SqliteThrottleStore _throttle { _pool };
};

} // namespace service
