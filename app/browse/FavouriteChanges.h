#pragma once

#include "engine/Event.h"

#include <string>

namespace quorin {

// A favourite the service has just confirmed, for every view of the same
// product that is already on screen: the other hearts, the favourites list
// and the profile's favourites follow it without asking the service again.
struct FavouriteChanges {
    // The product's guid and whether it is a favourite now.
    static engine::Event<std::string, bool>& onChanged();
};

} // namespace quorin
