#pragma once

#include "engine/Node.h"

namespace quorin {

// The "Descubre" screen: the greeting, then the three sections of media
// rows, each over the most seen products of its first media, skeletons in
// their place while they load.
void BuildDescubreScreen(engine::Node& root);

} // namespace quorin
