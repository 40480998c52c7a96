/*
 * Measures at the pixel size used for drawing, then divides by the scale to return to canvas
 * units.
 */
#include "platform/render/FontMetrics.h"

#include <cmath>
#include <string>

namespace platform {

int PixelSize(int fontSize, float scale)
{
    // Size 15 at scale 1.5 is 22.5, which rounds to 23.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
}

engine::TextLayout::Metrics FontMetrics(FontLibrary& fonts, float scale)
{
    // Both callbacks borrow the library, which must outlive them.
    return {
        [&fonts, scale](std::string_view text, const engine::TextStyle& style) {
            int width = 0;
            int height = 0;
            // TTF needs a terminating null, which a string_view may lack.
            const std::string copy(text);
            TTF_SizeUTF8(&fonts.Get(style.bold, PixelSize(style.size, scale)), copy.c_str(), &width, &height);
            return static_cast<float>(width) / scale;
        },
        [&fonts, scale](const engine::TextStyle& style) {
            return static_cast<float>(TTF_FontLineSkip(&fonts.Get(style.bold, PixelSize(style.size, scale))))
                / scale;
        },
    };
}

} // namespace platform
