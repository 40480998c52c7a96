#pragma once

#include "engine/Vec2.h"
#include "engine/ui/Rect.h"

namespace engine {

// The canvas every scene root is placed in: a portrait phone screen in
// canvas units, whatever the window's pixels. The renderer scales it to the
// window; layout, input and hit tests all work in these units.
class Screen {
public:
    static constexpr Vec2 defaultSize { 390.0f, 844.0f };

    static Vec2 size() { return s_size; }
    static Rect rect() { return { 0, 0, s_size.x, s_size.y }; }
    static void SetSize(Vec2 size) { s_size = size; }

private:
    static inline Vec2 s_size { defaultSize };
};

} // namespace engine
