#pragma once

namespace engine {

// Where a label's lines sit in its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAlignment alignment)
{
    return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f;
}
// 0 top, 0.5 middle, 1 bottom (counted downwards, as lines are).
inline float VerticalFraction(TextAlignment alignment)
{
    return static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f;
}

} // namespace engine
