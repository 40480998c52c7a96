#pragma once

#include "engine/Vec2.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Screen.h"

#include <algorithm>

namespace platform {

// How the canvas (y up, canvas units) maps onto a target's pixels (y down):
// scaled uniformly and centred, with bars where the aspect ratios differ.
struct CanvasView {
    float scale { 1 };
    engine::Vec2 offset {};
    engine::Vec2 canvasSize { engine::Screen::defaultSize };

    // The largest view of the canvas that fits `pixels`.
    static CanvasView Fit(engine::Vec2 canvas, engine::Vec2 pixels)
    {
        CanvasView view;
        view.canvasSize = canvas;
        view.scale = std::min(pixels.x / canvas.x, pixels.y / canvas.y);
        view.offset = { (pixels.x - canvas.x * view.scale) / 2, (pixels.y - canvas.y * view.scale) / 2 };
        return view;
    }

    engine::Vec2 ToPixels(engine::Vec2 canvas) const
    {
        return { offset.x + canvas.x * scale, offset.y + (canvasSize.y - canvas.y) * scale };
    }
    engine::Vec2 ToCanvas(engine::Vec2 pixels) const
    {
        return { (pixels.x - offset.x) / scale, canvasSize.y - (pixels.y - offset.y) / scale };
    }
    // A canvas box as a pixel box: x, y of its top-left corner, w, h.
    struct PixelBox {
        float x, y, w, h;
    };
    PixelBox ToPixels(const engine::Rect& rect) const
    {
        const engine::Vec2 topLeft = ToPixels(engine::Vec2 { rect.xMin, rect.yMax });
        return { topLeft.x, topLeft.y, rect.width() * scale, rect.height() * scale };
    }
};

} // namespace platform
