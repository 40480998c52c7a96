/*
 * Turns anchors, pivot, position and size into canvas rectangles, and writes those fields for
 * common placements. The queries on a node go through GeometryOf, which climbs the parents to the
 * screen and applies ChildGeometry on the way back down. Nothing is cached here, so a result
 * reflects the transforms at the moment of the call.
 */
#include "engine/ui/RectGeometry.h"

#include "engine/Node.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

Vec2 Times(Vec2 a, Vec2 b)
{
    return { a.x * b.x, a.y * b.y };
}

} // namespace

NodeGeometry ScreenGeometry()
{
    return { {}, { 1, 1 }, Screen::size(), {} };
}

NodeGeometry ChildGeometry(const NodeGeometry& parent, const RectTransform& child)
{
    const Rect area = parent.local();
    const Vec2 anchorMin = area.min() + Times(child.anchorMin, parent.size);
    const Vec2 anchorMax = area.min() + Times(child.anchorMax, parent.size);
    NodeGeometry geometry;
    // Size adds to the anchor span and may be negative: anchors 0 to 1 in a parent 400 wide with
    // size -300 give 100.
    geometry.size = Times(child.anchorMax - child.anchorMin, parent.size) + child.size;
    geometry.pivot = child.pivot;
    // The pivot rests between the anchors at its own fraction; position is added in the parent's
    // units, before the parent's scale applies.
    const Vec2 reference = anchorMin + Times(anchorMax - anchorMin, child.pivot);
    geometry.origin = parent.origin + Times(parent.scale, reference + child.position);
    geometry.scale = Times(parent.scale, child.scale);
    return geometry;
}

NodeGeometry GeometryOf(const Node& node)
{
    // From the screen down, by recursion: layout asks this many times a
    // frame, and a list of the ancestors cost a heap allocation each time.
    const Node* parent = node.parent();
    return ChildGeometry(parent ? GeometryOf(*parent) : ScreenGeometry(), node.rect());
}

Rect WorldRect(const Node& node)
{
    return GeometryOf(node).world();
}

std::array<Vec2, 4> WorldCorners(const Node& node)
{
    const Rect box = WorldRect(node);
    return { Vec2 { box.xMin, box.yMin }, Vec2 { box.xMin, box.yMax }, Vec2 { box.xMax, box.yMax },
        Vec2 { box.xMax, box.yMin } };
}

Vec2 RectSize(const Node& node)
{
    return GeometryOf(node).size;
}

Vec2 WorldToLocal(const Node& node, Vec2 world)
{
    const NodeGeometry geometry = GeometryOf(node);
    const Vec2 offset = world - geometry.origin;
    // An axis scaled to 0 has no inverse, so it yields 0 instead of a division by zero.
    return { geometry.scale.x != 0 ? offset.x / geometry.scale.x : 0,
        geometry.scale.y != 0 ? offset.y / geometry.scale.y : 0 };
}

Vec2 WorldScale(const Node& node)
{
    return GeometryOf(node).scale;
}

void SetSizeWithCurrentAnchors(Node& node, Axis axis, float size)
{
    const Vec2 parentSize = node.parent() ? RectSize(*node.parent()) : Screen::size();
    RectTransform& rect = node.rect();
    const float span = AxisOf(rect.anchorMax, axis) - AxisOf(rect.anchorMin, axis);
    // Undoes the size step of ChildGeometry. With the anchors apart, the length holds only for the
    // parent's present size.
    SetAxis(rect.size, axis, size - span * AxisOf(parentSize, axis));
}

void StretchToParent(Node& node)
{
    RectTransform& rect = node.rect();
    rect.anchorMin = { 0, 0 };
    rect.anchorMax = { 1, 1 };
    rect.position = {};
    rect.size = {};
}

void PlaceAt(Node& node, Vec2 anchorAndPivot, Vec2 position, Vec2 size)
{
    // With both anchors at one point the span is 0, so size is the actual length.
    RectTransform& rect = node.rect();
    rect.anchorMin = anchorAndPivot;
    rect.anchorMax = anchorAndPivot;
    rect.pivot = anchorAndPivot;
    rect.position = position;
    rect.size = size;
}

} // namespace engine
