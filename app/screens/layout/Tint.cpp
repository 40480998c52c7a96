/*
 * Overwrites the colours of a subtree's images and labels, testing an image's fill and outline
 * separately so that an outline-only shape keeps its transparent fill.
 */
#include "app/screens/layout/Tint.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace quorin::layout {

void Tint(engine::Node& subtree, engine::Color colour)
{
    for (auto* image : subtree.GetComponentsInChildren<engine::Image>(true)) {
        if (image->color.a > 0)
            image->color = colour;
        if (image->outlineWidth > 0)
            image->outlineColor = colour;
    }
    for (auto* label : subtree.GetComponentsInChildren<engine::Text>(true))
        label->color = colour;
}

} // namespace quorin::layout
