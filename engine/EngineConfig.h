#pragma once

namespace engine {

struct EngineConfig {
    // Seconds. Frame times are sums of doubles (60 steps of 1/60 s need not
    // add up to exactly 1.0), so a timed wait counts as due this close to
    // its target; far below any frame length.
    double waitToleranceSeconds { 1e-9 };
};

} // namespace engine
