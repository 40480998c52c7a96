#pragma once

#include "engine/Component.h"
#include "engine/ui/Color.h"

namespace engine {

// Something the renderer draws in its node's rectangle. A graphic with
// `raycastTarget` is what a pointer lands on: input goes to the topmost one
// under the pointer and from there up to the nodes that handle it.
class Graphic : public Component {
public:
    Color color {};
    bool raycastTarget { true };
};

} // namespace engine
