#pragma once

#include "engine/ui/LinearLayout.h"

namespace engine {

// Children top to bottom.
class VerticalLayout : public LinearLayout {
public:
    VerticalLayout()
        : LinearLayout(Axis::Vertical)
    {
    }
};

} // namespace engine
