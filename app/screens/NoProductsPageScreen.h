#pragma once

#include "engine/Node.h"

namespace quorin {

// The "NoProductsPage" screen: the media's picture dimmed behind a short
// message and the way back to the search.
void BuildNoProductsPageScreen(engine::Node& root);

} // namespace quorin
