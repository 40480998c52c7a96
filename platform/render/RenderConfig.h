#pragma once

#include "engine/ui/Color.h"

#include <cstddef>
#include <string>

namespace platform {

struct RenderConfig {
    // Behind everything; the app's background colour.
    engine::Color clearColor { 0x0F / 255.0f, 0x11 / 255.0f, 0x15 / 255.0f, 1 };
    // Laid-out labels kept as textures: a busy screen shows a few hundred.
    std::size_t textCacheCapacity { 512 };
    // Straight edges per full turn of an ellipse: smooth at phone sizes.
    int ellipseSegments { 64 };
    // Canvas units: the width of a focused field's caret.
    float caretWidth { 2 };
    // Where the DejaVu fonts are.
    std::string fontDirectory { QUORIN_FONT_DIR };
};

} // namespace platform
