#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"

#include <vector>

namespace quorin {

// Rings that grow out of a shape and fade, one after another, while the
// component is enabled: the "listening" look of a searching logo.
class PulseAnimation final : public engine::Component {
public:
    // Seconds a ring takes from rest to gone.
    float period { 1.8f };
    // The scale a ring reaches as it vanishes.
    float maxScale { 1.45f };
    // A ring's opacity as it leaves the shape; it fades to nothing.
    float startAlpha { 0.35f };
    // The rings, spread evenly over one period.
    std::vector<engine::Handle<engine::Image>> rings;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Apply();

    double m_startedAt { 0 };
};

} // namespace quorin
