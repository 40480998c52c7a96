#pragma once

#include "engine/Component.h"

namespace engine {

// Clips what the node's descendants draw, and where they can be touched,
// to the node's rectangle. Scroll views put one on their viewport.
class RectMask : public Component { };

} // namespace engine
