#pragma once

#include "engine/Component.h"

namespace engine {

// Sizes its node to what its layout or its text needs, per axis, keeping
// the anchors.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit { FitMode::Unconstrained };
    FitMode verticalFit { FitMode::Unconstrained };
};

} // namespace engine
