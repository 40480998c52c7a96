#pragma once

#include <vector>

namespace service::recognition {

// Levels in dB of a stretch of frames, restricted to the band that recognition looks at.
struct Spectrogram {
    int firstFrame { 0 }; // frame number of the first row, counted from the start of the audio
    int frameCount { 0 };
    int firstBin { 0 }; // FFT bin of the first column
    int binCount { 0 };
    std::vector<float> levels; // frameCount rows of binCount levels

    const float* Row(int frame) const
    {
        return levels.data() + static_cast<std::ptrdiff_t>(frame - firstFrame) * binCount;
    }
    float At(int frame, int bin) const { return Row(frame)[bin - firstBin]; }
};

} // namespace service::recognition
