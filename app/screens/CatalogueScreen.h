#pragma once

#include "engine/Node.h"

namespace quorin {

// The "Catalogue" screen: the media header, which shrinks to its titles
// while the list is dragged away from its start, over every product of the
// media in two columns.
void BuildCatalogueScreen(engine::Node& root);

} // namespace quorin
