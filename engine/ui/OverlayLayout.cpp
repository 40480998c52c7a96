/*
 * Stacks children in one shared area, each sized and aligned without regard to the others. Both
 * methods start from the preferred size LayoutRebuilder gives for a child; flexible weights matter
 * only when arranging, so a stretched child still counts at its preferred size in what the group
 * asks for.
 */
#include "engine/ui/OverlayLayout.h"

#include "engine/Node.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

namespace engine {

Vec2 OverlayLayout::PreferredSize() const
{
    Vec2 largest;
    for (const Node* child : LaidOutChildren()) {
        const Vec2 size = LayoutRebuilder::PreferredSize(*child);
        largest = { std::max(largest.x, size.x), std::max(largest.y, size.y) };
    }
    return largest + Vec2 { padding.left + padding.right, padding.top + padding.bottom };
}

void OverlayLayout::Arrange() const
{
    const Vec2 own = RectSize(node());
    // Clamped so that padding wider than the node leaves an empty area, not a negative one.
    const Vec2 area { std::max(0.0f, own.x - padding.left - padding.right),
        std::max(0.0f, own.y - padding.top - padding.bottom) };
    for (Node* child : LaidOutChildren()) {
        const auto* element = child->GetComponent<LayoutElement>();
        const bool usesElement = element && element->enabled();
        const Vec2 preferred = LayoutRebuilder::PreferredSize(*child);
        Vec2 size { std::min(preferred.x, area.x), std::min(preferred.y, area.y) };
        if (usesElement && element->flexibleWidth > 0)
            size.x = area.x;
        if (usesElement && element->flexibleHeight > 0)
            size.y = area.y;
        const TextAlignment alignment
            = usesElement && element->alignSelf ? *element->alignSelf : childAlignment;
        // No size exceeds the area, so the offset can't be negative: 50 wide in 200 at a fraction
        // of 0.5 starts 75 past the padding.
        const Vec2 topLeft { padding.left + (area.x - size.x) * HorizontalFraction(alignment),
            padding.top + (area.y - size.y) * VerticalFraction(alignment) };
        PlaceChild(*child, topLeft, size);
    }
}

} // namespace engine
