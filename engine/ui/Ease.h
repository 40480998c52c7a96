#pragma once

namespace engine {

// Easing curves: how far along (0 to 1) a tween is at a fraction of its time.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
    // Fast out of the start and settling into the end; the curve the
    // scrolling widgets use by default.
    OutFlash,
};

// `t` is clamped to 0..1; every curve gives 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

} // namespace engine
