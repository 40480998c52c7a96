#pragma once

#include "service/recognition/RecognitionConfig.h"

#include <span>
#include <vector>

namespace service::recognition {

// Band-limited sample rate conversion with a windowed-sinc kernel. Output sample n is the input
// at time n / toRate (no delay), so positions found in resampled audio are positions in the input.
// Audio outside the input is taken as silence.
class Resampler {
public:
    Resampler(int fromRate, int toRate, const RecognitionConfig& config);

    std::vector<float> Process(std::span<const float> input) const;

private:
    int fromRate_ { 0 };
    int toRate_ { 0 };
    int phases_ { 0 };
    int halfWidth_ { 0 }; // input samples on each side of an output position
    std::vector<float> kernel_; // phases_ rows of 2 * halfWidth_ taps
};

} // namespace service::recognition
