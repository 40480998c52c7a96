#pragma once

namespace engine {
class Canvas;
class Node;
} // namespace engine

namespace quorin {

// Whether a rectangle of the interface shows on a canvas.
class RendererExtensions {
public:
    // How many of the rectangle's four corners lie in the canvas's box
    // (its bottom-left to top-right corner, edges included).
    static int CountCornersVisibleFrom(const engine::Node& rect, const engine::Node& canvas);
    static int CountCornersVisibleFrom(const engine::Node& rect, const engine::Canvas& canvas);
    static bool IsFullyVisibleFrom(const engine::Node& rect, const engine::Node& canvas);
    static bool IsFullyVisibleFrom(const engine::Node& rect, const engine::Canvas& canvas);
};

} // namespace quorin
