#pragma once

#include "engine/Node.h"

namespace quorin {

// The "ProductPage" overlay: top bar with back and share, the big picture,
// brand, name, price, retailer, description and one purchase button per
// link; the share panel rises from the bottom.
void BuildProductPageScreen(engine::Node& root);

} // namespace quorin
