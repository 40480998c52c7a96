#pragma once

#include "engine/ui/LinearLayout.h"

namespace engine {

// Children left to right.
class HorizontalLayout : public LinearLayout {
public:
    HorizontalLayout()
        : LinearLayout(Axis::Horizontal)
    {
    }
};

} // namespace engine
