#pragma once

#include "engine/Node.h"

namespace quorin {

// The "MediaInfo" page, opened above the current screen: the media header
// with its description, the way to the catalogue, for a series its seasons
// and first episodes, and its most seen products.
void BuildMediaInfoScreen(engine::Node& root);

} // namespace quorin
