/*
 * Scales a picture evenly to fit its node's rectangle and centres it there.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

Rect Image::PictureBox(const Rect& rect) const
{
    if (!preserveAspect || !texture || texture->width <= 0 || texture->height <= 0 || rect.width() <= 0
        || rect.height() <= 0)
        return rect;
    const auto width = static_cast<float>(texture->width);
    const auto height = static_cast<float>(texture->height);
    // The tighter axis decides: a 200x100 picture in a 100x100 rectangle scales by 0.5 to 100x50.
    const float scale = std::min(rect.width() / width, rect.height() / height);
    const Vec2 half { width * scale / 2, height * scale / 2 };
    const Vec2 center = rect.center();
    return { center.x - half.x, center.y - half.y, center.x + half.x, center.y + half.y };
}

} // namespace engine
