#pragma once

#include "platform/audio/MicrophoneConfig.h"

#include <cstdint>
#include <vector>

namespace platform {

// Endless pink (1/f) noise of unit RMS, one sample at a time, the same from
// the same seed. Voss-McCartney: a sum of held uniform values, row r drawn
// anew every 2^(r+1) samples, plus one fresh white value per sample. Every
// term has the variance of a uniform value on -1..1 (1/3), which gives the
// exact scale to unit RMS.
class PinkNoise {
public:
    explicit PinkNoise(PinkNoiseConfig config = {});

    float Next();

private:
    double Uniform(); // -1..1

    std::uint64_t m_state { 0 };
    std::uint64_t m_counter { 0 };
    std::vector<double> m_rows;
    double m_rowSum { 0 };
    double m_scale { 1 };
};

} // namespace platform
