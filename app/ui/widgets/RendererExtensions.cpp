/*
 * Tests a node's world corners against the box spanned by a canvas's corners; the other overloads
 * all reduce to that one count.
 */
#include "app/ui/widgets/RendererExtensions.h"

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectGeometry.h"

namespace quorin {

int RendererExtensions::CountCornersVisibleFrom(const engine::Node& rect, const engine::Node& canvas)
{
    const auto screen = engine::WorldCorners(canvas);
    // Corners 0 and 2 are opposite ones, enough to span an axis-aligned box.
    const engine::Rect box { screen[0].x, screen[0].y, screen[2].x, screen[2].y };
    int visible = 0;
    for (const engine::Vec2& corner : engine::WorldCorners(rect))
        if (box.Contains(corner))
            ++visible;
    return visible;
}

int RendererExtensions::CountCornersVisibleFrom(const engine::Node& rect, const engine::Canvas& canvas)
{
    return CountCornersVisibleFrom(rect, canvas.node());
}

bool RendererExtensions::IsFullyVisibleFrom(const engine::Node& rect, const engine::Node& canvas)
{
    // The box is convex, so four corners inside mean the whole rectangle is inside.
    return CountCornersVisibleFrom(rect, canvas) == 4;
}

bool RendererExtensions::IsFullyVisibleFrom(const engine::Node& rect, const engine::Canvas& canvas)
{
    return IsFullyVisibleFrom(rect, canvas.node());
}

} // namespace quorin
