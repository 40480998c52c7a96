/*
 * Derives each ring's scale and opacity afresh from the time since enabling, so nothing
 * accumulates between frames and enabling again restarts the cycle.
 */
#include "app/ui/widgets/PulseAnimation.h"

#include "engine/Node.h"
#include "engine/Time.h"

#include <cmath>

namespace quorin {

void PulseAnimation::OnEnable()
{
    m_startedAt = engine::Time::Current().time();
    Apply();
}

void PulseAnimation::Update()
{
    Apply();
}

void PulseAnimation::Apply()
{
    if (rings.empty() || period <= 0)
        return;
    const double elapsed = engine::Time::Current().time() - m_startedAt;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        engine::Image* ring = rings[i].getIfAlive();
        if (!ring)
            continue;
        // With three rings the offsets are 0, 1/3 and 2/3. At the default settings, ring 0 after
        // 0.9 seconds has phase 0.5, scale 1.225 and opacity 0.175.
        const double offset = static_cast<double>(i) / static_cast<double>(rings.size());
        const auto phase = static_cast<float>(std::fmod(elapsed / period + offset, 1.0));
        const float scale = 1 + (maxScale - 1) * phase;
        ring->node().rect().scale = { scale, scale };
        ring->color.a = startAlpha * (1 - phase);
    }
}

} // namespace quorin
