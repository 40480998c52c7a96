#pragma once

#include "engine/Component.h"
#include "engine/ui/Padding.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/TextAlignment.h"

#include <vector>

namespace engine {

class Node;

// Places the node's children. Layout runs when LayoutRebuilder asks (the
// renderer and the input router do before they read positions), never in
// between, so code that sets values sees them until then.
class LayoutGroup : public Component {
public:
    Padding padding {};
    TextAlignment childAlignment { TextAlignment::UpperLeft };

    // The size the children need, padding included.
    virtual Vec2 PreferredSize() const = 0;
    // Moves (and, where the group controls it, sizes) every child it lays out.
    virtual void Arrange() const = 0;

    // The active children that take part (not ignoring layout), in order.
    std::vector<Node*> LaidOutChildren() const;

protected:
    // Puts `child` with its top-left corner at `topLeft` (from this node's
    // top-left corner, y down) and gives it `size`.
    static void PlaceChild(Node& child, Vec2 topLeft, Vec2 size);
};

} // namespace engine
