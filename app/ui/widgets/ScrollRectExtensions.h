#pragma once

#include "engine/Vec2.h"

namespace quorin {

class ExtendedScrollRect;

class ScrollRectExtensions {
public:
    // Sizes the scroll view's content, along its scroll direction, to what
    // its layout group's children take, plus `offset`.
    static void AdaptContentSize(ExtendedScrollRect& scrollRect, engine::Vec2 offset);
};

} // namespace quorin
