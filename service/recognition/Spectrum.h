#pragma once

#include "service/recognition/RecognitionConfig.h"
#include "service/recognition/Spectrogram.h"

#include <mutex>
#include <span>
#include <vector>

typedef struct fftwf_plan_s* fftwf_plan;

namespace service::recognition {

// FFTW's planner is not thread-safe, whoever plans: every plan made or destroyed in the process,
// here or elsewhere, holds this lock.
std::mutex& FftwPlannerMutex();

// Short-time spectrum: Hann-windowed frames of frameSize samples every hopSize samples, as levels
// in dB. Frame f starts at sample f * hopSize. One instance per thread: it owns its FFT buffers.
class Spectrum {
public:
    explicit Spectrum(const RecognitionConfig& config);
    ~Spectrum();
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    static int FrameCount(std::size_t sampleCount, const RecognitionConfig& config);
    // Frames [firstFrame, firstFrame + frameCount) of samples (analysis rate, from sample 0).
    Spectrogram Compute(std::span<const float> samples, int firstFrame, int frameCount);
    // The same into `out`, whose storage is reused: long audio goes through in segments, and
    // fresh memory for each would cost more in page faults than the transforms do.
    void Compute(std::span<const float> samples, int firstFrame, int frameCount, Spectrogram& out);

private:
    int frameSize_ { 0 };
    int hopSize_ { 0 };
    int firstBin_ { 0 };
    int binCount_ { 0 };
    const float* window_ { nullptr }; // shared by every instance of this frame size
    float* input_ { nullptr };
    void* output_ { nullptr }; // fftwf_complex[frameSize / 2 + 1]
    fftwf_plan plan_ { nullptr }; // likewise shared, never destroyed
};

} // namespace service::recognition
