#pragma once

#include "app/screens/Theme.h"

#include "engine/Node.h"

namespace quorin {

// The backdrop's height in the media header.
inline constexpr float catalogueHeaderHeight = theme::Units(18);
// The title and facts under the backdrop.
inline constexpr float catalogueTitlesHeight = theme::Units(8);

// The media header: the backdrop picture across the top, under it the
// title, the year and the running time or seasons, and the description
// (left out unless a screen asks for it).
// Named catalogue_header.
void BuildCatalogueHeader(engine::Node& root, bool withDescription);

} // namespace quorin
