#pragma once

#include "service/store/Records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace service {

// The products each profile marked as favourite.
class FavouriteStore {
public:
    virtual ~FavouriteStore() = default;

    virtual bool IsFavourite(const std::string& profileGuid, const std::string& productGuid) = 0;
    // Setting a favourite twice, or clearing one that is not set, changes nothing.
    virtual void SetFavourite(
        const std::string& profileGuid, const std::string& productGuid, bool favourite, std::int64_t now)
        = 0;
    // Most recently marked first.
    virtual std::vector<ProductRecord> Favourites(const std::string& profileGuid, PageRequest page) = 0;
};

} // namespace service
