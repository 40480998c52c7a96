#pragma once

#include "engine/RectTransform.h"
#include "engine/Vec2.h"
#include "engine/ui/Rect.h"

#include <array>

namespace engine {

class Node;

enum class Axis { Horizontal = 0, Vertical = 1 };

inline float AxisOf(Vec2 v, Axis axis)
{
    return axis == Axis::Horizontal ? v.x : v.y;
}
inline void SetAxis(Vec2& v, Axis axis, float value)
{
    (axis == Axis::Horizontal ? v.x : v.y) = value;
}

// Where a node's rectangle ends up on the canvas: its pivot's canvas
// position, the scale it inherits, and its own size (before scaling).
struct NodeGeometry {
    Vec2 origin {};
    Vec2 scale { 1, 1 };
    Vec2 size {};
    Vec2 pivot {};

    // The rectangle relative to the pivot, in the node's own units.
    Rect local() const
    {
        return { -pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x, (1 - pivot.y) * size.y };
    }
    Rect world() const
    {
        const Rect own = local();
        return { origin.x + own.xMin * scale.x, origin.y + own.yMin * scale.y, origin.x + own.xMax * scale.x,
            origin.y + own.yMax * scale.y };
    }
};

// The screen seen as the parent of every scene root.
NodeGeometry ScreenGeometry();
// A child's geometry from its parent's: the anchors pick a span of the
// parent's rectangle, `size` extends it, `position` moves the pivot.
NodeGeometry ChildGeometry(const NodeGeometry& parent, const RectTransform& child);
NodeGeometry GeometryOf(const Node& node);

Rect WorldRect(const Node& node);
// Bottom-left, top-left, top-right, bottom-right.
std::array<Vec2, 4> WorldCorners(const Node& node);
// The node's size in its own units (what layout works with).
Vec2 RectSize(const Node& node);
// A canvas point relative to the node's pivot, in the node's own units.
Vec2 WorldToLocal(const Node& node, Vec2 world);
// The scale from a node's own units to canvas units.
Vec2 WorldScale(const Node& node);

// Makes the node `size` long along `axis`, keeping its anchors.
void SetSizeWithCurrentAnchors(Node& node, Axis axis, float size);
// Fills the parent's rectangle (anchors at the corners, no offsets).
void StretchToParent(Node& node);
// Anchors and pivot at the same point of the parent: the node keeps a fixed
// `size` there, offset by `position`.
void PlaceAt(Node& node, Vec2 anchorAndPivot, Vec2 position, Vec2 size);

} // namespace engine
