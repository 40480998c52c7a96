#pragma once

#include "engine/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

#include <memory>

namespace engine {

// A texture drawn as it is, stretched to the rectangle; `uvRect` picks the
// part of it to show (0..1 in both directions, y up).
class RawImage : public Graphic {
public:
    std::shared_ptr<const Texture> texture;
    Rect uvRect { 0, 0, 1, 1 };
};

} // namespace engine
