#pragma once

#include "engine/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

#include <memory>

namespace engine {

// A filled shape or a picture. Without a texture it is a block of `color`;
// with one, the picture tinted by `color`.
class Image : public Graphic {
public:
    enum class Shape { Rectangle, Ellipse };

    std::shared_ptr<const Texture> texture;
    // Fit the picture inside the rectangle without distorting it.
    bool preserveAspect { false };
    Shape shape { Shape::Rectangle };
    // Drawn inside the rectangle's edge; 0 draws none.
    float outlineWidth { 0 };
    Color outlineColor { 0, 0, 0, 1 };

    // Where the picture is drawn inside the node's rectangle: all of it, or
    // the centred box of the picture's proportions with preserveAspect.
    Rect PictureBox(const Rect& rect) const;
};

} // namespace engine
