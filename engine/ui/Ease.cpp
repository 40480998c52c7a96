#include "engine/ui/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// How far an out-back curve shoots past the end before it settles (the
// usual 10 % overshoot).
constexpr float backOvershoot = 1.70158f;

float OutPower(float t, float power)
{
    return 1 - std::pow(1 - t, power);
}

float InOutPower(float t, float power)
{
    return t < 0.5f ? std::pow(2 * t, power) / 2 : 1 - std::pow(2 - 2 * t, power) / 2;
}

} // namespace

float Evaluate(Ease ease, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return OutPower(t, 2);
    case Ease::InOutQuad:
        return InOutPower(t, 2);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return OutPower(t, 3);
    case Ease::InOutCubic:
        return InOutPower(t, 3);
    case Ease::InSine:
        return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
        return std::sin(t * pi / 2);
    case Ease::InOutSine:
        return (1 - std::cos(t * pi)) / 2;
    case Ease::OutBack: {
        const float u = t - 1;
        return 1 + (backOvershoot + 1) * u * u * u + backOvershoot * u * u;
    }
    case Ease::OutFlash:
        // Without flashes, a flash curve is a plain deceleration.
        return OutPower(t, 2);
    }
    return t;
}

} // namespace engine
