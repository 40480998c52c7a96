/*
 * Picks the children that take part in a layout and turns a corner measured downwards into an
 * anchored position measured upwards.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/Node.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

std::vector<Node*> LayoutGroup::LaidOutChildren() const
{
    std::vector<Node*> laidOut;
    for (Node* child : node().children()) {
        if (!child->activeSelf())
            continue;
        const auto* element = child->GetComponent<LayoutElement>();
        if (element && element->enabled() && element->ignoreLayout)
            continue;
        laidOut.push_back(child);
    }
    return laidOut;
}

void LayoutGroup::PlaceChild(Node& child, Vec2 topLeft, Vec2 size)
{
    RectTransform& rect = child.rect();
    rect.anchorMin = { 0, 1 };
    rect.anchorMax = { 0, 1 };
    rect.size = size;
    // Positions the pivot, not the corner: a 100 by 40 child with a centred pivot at (10, 20) gets
    // (60, -40).
    rect.position = { topLeft.x + rect.pivot.x * size.x, -topLeft.y - (1 - rect.pivot.y) * size.y };
}

} // namespace engine
