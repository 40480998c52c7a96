/*
 * Stores a box by its edges and derives size, centre and overlap from them on request, so an edge
 * can be changed without updating anything else.
 */
#pragma once

#include "engine/Vec2.h"

#include <algorithm>

namespace engine {

// An axis-aligned box in canvas units, y up.
struct Rect {
    float xMin { 0 };
    float yMin { 0 };
    float xMax { 0 };
    float yMax { 0 };

    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
    Vec2 size() const { return { width(), height() }; }
    Vec2 min() const { return { xMin, yMin }; }
    Vec2 max() const { return { xMax, yMax }; }
    Vec2 center() const { return { (xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f }; }
    // Zero width or height is enough, so boxes that merely touch have an empty intersection.
    bool empty() const { return xMax <= xMin || yMax <= yMin; }

    // Bounds included.
    bool Contains(Vec2 point) const
    {
        return point.x >= xMin && point.x <= xMax && point.y >= yMin && point.y <= yMax;
    }

    // The common part; an empty rectangle when they do not meet.
    Rect Intersect(const Rect& other) const
    {
        Rect common { std::max(xMin, other.xMin), std::max(yMin, other.yMin), std::min(xMax, other.xMax),
            std::min(yMax, other.yMax) };
        // Separate boxes give crossed edges: 0..10 and 20..30 yield xMin 20 and xMax 10. Pulling
        // xMax up to 20 keeps the width at 0 instead of -10.
        if (common.xMax < common.xMin)
            common.xMax = common.xMin;
        if (common.yMax < common.yMin)
            common.yMax = common.yMin;
        return common;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace engine
