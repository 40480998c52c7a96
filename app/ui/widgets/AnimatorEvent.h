#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"

#include <vector>

namespace quorin {

// Stops a searching animation and puts its circles back to their size at
// rest, so the next start begins from a still picture.
class AnimatorEvent final : public engine::Component {
public:
    void DisableAnimator();

    // Set by the screen design; the mask is optional.
    std::vector<engine::Handle<engine::Node>> animatedCircles;
    engine::Handle<engine::Component> anim;
    engine::Handle<engine::Node> mask;
};

} // namespace quorin
