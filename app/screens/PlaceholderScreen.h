#pragma once

#include "engine/Node.h"

namespace quorin {

// A screen not designed yet: the canvas-sized background only.
void BuildPlaceholderScreen(engine::Node& root);

} // namespace quorin
