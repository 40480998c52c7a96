#pragma once

#include "service/recognition/RecognitionConfig.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace service::recognition {

// Band-limited sample rate conversion with a windowed-sinc kernel. Output sample n is the input
// at time n / toRate (no delay), so positions found in resampled audio are positions in the input.
// Audio outside the input is taken as silence.
class Resampler {
public:
    Resampler(int fromRate, int toRate, const RecognitionConfig& config);

    // Fills `out` with input samples [first, first + out.size()), all inside the input.
    using Reader = std::function<void(std::int64_t first, std::span<float> out)>;

    std::vector<float> Process(std::span<const float> input) const;
    // The same output for `inputCount` samples read a stretch at a time, so a long input (a
    // whole file) is never held at its own rate.
    std::vector<float> Process(std::int64_t inputCount, const Reader& read) const;

private:
    int fromRate_ { 0 };
    int toRate_ { 0 };
    int phases_ { 0 };
    int halfWidth_ { 0 }; // input samples on each side of an output position
    std::vector<float> kernel_; // phases_ rows of 2 * halfWidth_ taps

    // `window(from, to)` points at input samples [from, to), a range inside the input that only
    // moves forward from one call to the next.
    template <typename Window>
    void Run(std::int64_t inputCount, std::span<float> output, Window&& window) const;
};

} // namespace service::recognition
