#pragma once

#include "engine/Node.h"

namespace quorin {

// The "Favourites" screen: the user's favourite products in two columns,
// paged in as they scroll; a word and a way on when there are none.
void BuildFavouritesScreen(engine::Node& root);

} // namespace quorin
