/*
 * Stores which products a profile has marked as favourites, one row per pair of profile and
 * product, and lists them newest first.
 */
#include "service/store/SqliteFavouriteStore.h"

#include "service/store/SqliteRows.h"

namespace service {

bool SqliteFavouriteStore::IsFavourite(const std::string& profileGuid, const std::string& productGuid)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query(
        "SELECT 1 FROM favourites WHERE profile_guid = ? AND product_guid = ?", profileGuid, productGuid);
    // The existence of a row is the answer; its value is not read.
    return cursor.Next();
}

void SqliteFavouriteStore::SetFavourite(
    const std::string& profileGuid, const std::string& productGuid, bool favourite, std::int64_t now)
{
    auto db = _pool.Acquire();
    // Marking a favourite again keeps the first time, so the product does not jump to the top of
    // the list. Removing one that is not there deletes nothing and is no error.
    if (favourite)
        db->Execute("INSERT INTO favourites (profile_guid, product_guid, time) VALUES (?, ?, ?) "
                    "ON CONFLICT(profile_guid, product_guid) DO NOTHING",
            profileGuid, productGuid, now);
    else
        db->Execute(
            "DELETE FROM favourites WHERE profile_guid = ? AND product_guid = ?", profileGuid, productGuid);
}

std::vector<ProductRecord> SqliteFavouriteStore::Favourites(const std::string& profileGuid, PageRequest page)
{
    auto db = _pool.Acquire();
    // Among favourites with the same time, the higher rowid comes first, which keeps pages stable.
    return ReadProducts(
        db->Query(Sql({ "SELECT ", productColumns,
                      " FROM products p JOIN favourites f ON f.product_guid = p.guid "
                      "WHERE f.profile_guid = ? ORDER BY f.time DESC, f.rowid DESC LIMIT ? OFFSET ?" }),
            profileGuid, page.pageSize, RowOffset(page)));
}

} // namespace service
