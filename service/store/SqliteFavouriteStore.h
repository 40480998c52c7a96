/*
 * Declares the favourites store over SQLite, which tests, sets and lists a profile's favourite
 * products.
 */
#pragma once

#include "service/store/ConnectionPool.h"
#include "service/store/FavouriteStore.h"

namespace service {

// Favourites on the service's SQLite file.
class SqliteFavouriteStore final : public FavouriteStore {
public:
    explicit SqliteFavouriteStore(ConnectionPool& pool)
        : _pool(pool)
    {
    }

    bool IsFavourite(const std::string& profileGuid, const std::string& productGuid) override;
    // Can be repeated without harm; now is used just when a favourite is added.
    void SetFavourite(const std::string& profileGuid, const std::string& productGuid, bool favourite,
        std::int64_t now) override;
    std::vector<ProductRecord> Favourites(const std::string& profileGuid, PageRequest page) override;

private:
    // Not owned; must outlive the store.
    ConnectionPool& _pool;
};

} // namespace service
