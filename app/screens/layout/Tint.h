#pragma once

#include "engine/Node.h"
#include "engine/ui/Color.h"

namespace quorin::layout {

// Recolours a subtree drawn in one colour (a drawn icon with its label):
// labels, filled shapes and outlines take `colour`; what draws nothing
// (hit areas) stays invisible.
void Tint(engine::Node& subtree, engine::Color colour);

} // namespace quorin::layout
