#pragma once

#include "engine/Component.h"
#include "engine/ui/TextAlignment.h"

#include <optional>

namespace engine {

// What a child tells the layout around it. Negative sizes mean "not set":
// the layout then asks the child's own layout, its text, or its rectangle.
class LayoutElement : public Component {
public:
    // Left where it is by the layout around it, and not counted.
    bool ignoreLayout { false };
    float preferredWidth { -1 };
    float preferredHeight { -1 };
    // Shares of the room a controlling layout has left over: along a linear
    // layout's axis the room the other children leave is split by these
    // weights (the child's own preferred length does not count); across it,
    // and in an overlay, any weight above 0 fills the room. 0 keeps the
    // preferred size.
    float flexibleWidth { 0 };
    float flexibleHeight { 0 };
    // Where the child sits in room it does not fill, instead of the group's
    // child alignment (across a linear layout, both ways in an overlay).
    std::optional<TextAlignment> alignSelf;
};

} // namespace engine
