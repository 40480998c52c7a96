#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children on top of each other, in child order (the last drawn on top),
// each in the whole area inside the padding: at its preferred size (never
// more than the area) where it sits by its own alignment, or stretched on
// the axes it is flexible along. As large as its largest child.
class OverlayLayout : public LayoutGroup {
public:
    Vec2 PreferredSize() const override;
    void Arrange() const override;
};

} // namespace engine
