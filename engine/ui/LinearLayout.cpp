/*
 * Measures and places children in a row or a column with the same code, by reading and writing
 * sizes through an axis and the one across it. Arrange first collects each child's size and
 * weight, then hands out the free room, then places the children one after another. Both
 * PreferredSize and Arrange measure through ChildSize, but PreferredSize counts a flexible child
 * at its full length where Arrange starts it at 0. The node's own size must be settled before
 * Arrange, which reads it and leaves it alone.
 */
#include "engine/ui/LinearLayout.h"

#include "engine/Node.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

namespace engine {
namespace {

Axis Across(Axis axis)
{
    return axis == Axis::Horizontal ? Axis::Vertical : Axis::Horizontal;
}

} // namespace

float LinearLayout::ChildSize(const Node& child, Axis axis) const
{
    // Layout runs top-down, so an uncontrolled child's own fitter may not have run yet; LayoutSize
    // gives the size it will have, not a stale one.
    const Vec2 size
        = Controls(axis) ? LayoutRebuilder::PreferredSize(child) : LayoutRebuilder::LayoutSize(child);
    return AxisOf(size, axis);
}

Vec2 LinearLayout::PreferredSize() const
{
    const std::vector<Node*> children = LaidOutChildren();
    const Axis across = Across(m_axis);
    float along = 0;
    float widest = 0;
    for (const Node* child : children) {
        along += ChildSize(*child, m_axis);
        widest = std::max(widest, ChildSize(*child, across));
    }
    // The count is unsigned, so for an empty list the subtraction would wrap around to a huge
    // number.
    if (!children.empty())
        along += spacing * static_cast<float>(children.size() - 1);
    Vec2 size;
    SetAxis(size, m_axis, along);
    SetAxis(size, across, widest);
    return size + Vec2 { padding.left + padding.right, padding.top + padding.bottom };
}

void LinearLayout::Arrange() const
{
    const std::vector<Node*> children = LaidOutChildren();
    if (children.empty())
        return;
    const Axis across = Across(m_axis);
    const Vec2 own = RectSize(node());
    const Vec2 area { own.x - padding.left - padding.right, own.y - padding.top - padding.bottom };

    std::vector<Vec2> sizes;
    std::vector<float> weights;
    float total = spacing * static_cast<float>(children.size() - 1);
    float totalWeight = 0;
    for (const Node* child : children) {
        Vec2 size;
        SetAxis(size, m_axis, ChildSize(*child, m_axis));
        SetAxis(size, across, ChildSize(*child, across));
        if (Controls(across)) {
            // A controlled child never gets more room across than there is,
            // so a long label wraps inside the column instead of leaving it.
            if (Expands(across) || Flexibility(*child, across) > 0
                || AxisOf(size, across) > AxisOf(area, across))
                SetAxis(size, across, std::max(0.0f, AxisOf(area, across)));
        }
        const float weight = Controls(m_axis) ? Flexibility(*child, m_axis) : 0.0f;
        // A flexible child's length is its share alone, whatever its content
        // asks: a list in a column takes the room left, not its items' length.
        if (weight > 0)
            SetAxis(size, m_axis, 0);
        total += AxisOf(size, m_axis);
        sizes.push_back(size);
        weights.push_back(weight);
        totalWeight += weight;
    }
    // With 300 of room, spacing 10, one child of 80 and two with weights 1 and 3, total is 100 and
    // the free 200 splits into 50 and 150. When nothing is free, flexible children stay at length
    // 0.
    const float freeRoom = AxisOf(area, m_axis) - total;
    if (freeRoom > 0 && totalWeight > 0) {
        // Flexible children share the free room by weight; the others keep
        // their size and force-expand does not apply.
        for (std::size_t i = 0; i < sizes.size(); ++i)
            SetAxis(sizes[i], m_axis, AxisOf(sizes[i], m_axis) + freeRoom * weights[i] / totalWeight);
        total += freeRoom;
    } else if (freeRoom > 0 && Controls(m_axis) && Expands(m_axis)) {
        const float share = freeRoom / static_cast<float>(children.size());
        for (Vec2& size : sizes)
            SetAxis(size, m_axis, AxisOf(size, m_axis) + share);
        total += freeRoom;
    }

    // Fractions of the free room before the children, across x and down y.
    const Vec2 alignment { HorizontalFraction(childAlignment), VerticalFraction(childAlignment) };
    // Room shared out above is already in total, so alignment shifts the children only when room
    // is left over. Children that overflow start at the leading edge and run past the far one.
    const float lead = std::max(0.0f, AxisOf(area, m_axis) - total) * AxisOf(alignment, m_axis);
    float along = lead;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const float acrossRoom = AxisOf(area, across) - AxisOf(sizes[i], across);
        Vec2 topLeft;
        SetAxis(topLeft, m_axis, along);
        // An uncontrolled child larger than the area makes acrossRoom negative; it then starts at
        // the leading edge whatever its alignment.
        SetAxis(topLeft, across, std::max(0.0f, acrossRoom) * AcrossFraction(*children[i], across));
        PlaceChild(*children[i], topLeft + Vec2 { padding.left, padding.top }, sizes[i]);
        along += AxisOf(sizes[i], m_axis) + spacing;
    }
}

float LinearLayout::Flexibility(const Node& child, Axis axis)
{
    const auto* element = child.GetComponent<LayoutElement>();
    // A disabled element counts as absent, and a negative weight as 0.
    if (!element || !element->enabled())
        return 0;
    return std::max(0.0f, axis == Axis::Horizontal ? element->flexibleWidth : element->flexibleHeight);
}

float LinearLayout::AcrossFraction(const Node& child, Axis across) const
{
    const auto* element = child.GetComponent<LayoutElement>();
    const TextAlignment alignment
        = element && element->enabled() && element->alignSelf ? *element->alignSelf : childAlignment;
    return across == Axis::Horizontal ? HorizontalFraction(alignment) : VerticalFraction(alignment);
}

} // namespace engine
