#pragma once

#include "engine/Vec2.h"

namespace engine {

// Where a node sits inside its parent's rectangle. Anchors and pivot are
// fractions of the parent's and the node's own size (0,0 the bottom-left
// corner, 1,1 the top-right); `position` is the pivot's offset from the
// anchor reference point and `size` the extent beyond the anchors' span
// (the node's full size when both anchors coincide). The layout code turns
// this into world corners; the node only carries the values.
// `scale` multiplies the node and its subtree about the pivot; `rotation`
// (degrees, counter-clockwise, about the pivot) turns only how the node's
// own picture is drawn, so hit areas and layout stay upright.
struct RectTransform {
    Vec2 anchorMin { 0.5f, 0.5f };
    Vec2 anchorMax { 0.5f, 0.5f };
    Vec2 pivot { 0.5f, 0.5f };
    Vec2 position {};
    Vec2 size {};
    Vec2 scale { 1.0f, 1.0f };
    float rotation { 0.0f };
};

} // namespace engine
