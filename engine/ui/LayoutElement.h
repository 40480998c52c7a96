#pragma once

#include "engine/Component.h"

namespace engine {

// What a child tells the layout around it. Negative sizes mean "not set":
// the layout then asks the child's own layout, its text, or its rectangle.
class LayoutElement : public Component {
public:
    // Left where it is by the layout around it, and not counted.
    bool ignoreLayout { false };
    float preferredWidth { -1 };
    float preferredHeight { -1 };
};

} // namespace engine
