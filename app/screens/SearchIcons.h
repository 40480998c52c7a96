#pragma once

#include "engine/Node.h"
#include "engine/ui/Color.h"

namespace quorin::layout::icons {

// The search screen's own drawings, on the same 24-unit grid as the
// vocabulary's icons.
void Microphone(engine::Node& box, float size, engine::Color colour);
// A magnifier over an empty line: nothing found by that name.
void NothingFound(engine::Node& box, float size, engine::Color colour);
// A microphone with a question mark beside it: nothing recognised.
void NotRecognised(engine::Node& box, float size, engine::Color colour);

} // namespace quorin::layout::icons
