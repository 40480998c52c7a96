#pragma once

#include "engine/Node.h"
#include "engine/ui/Color.h"

namespace quorin::layout::icons {

// A bell: the push message banner's picture.
void Bell(engine::Node& box, float size, engine::Color colour);

} // namespace quorin::layout::icons
