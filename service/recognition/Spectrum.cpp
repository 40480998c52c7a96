#include "service/recognition/Spectrum.h"

#include "service/recognition/VectorWidth.h"

#include <fftw3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <numbers>
#include <stdexcept>

namespace service::recognition {
namespace {

// Keeps the logarithm finite on digital silence; far below any 16-bit signal.
constexpr float kPowerFloor = 1e-12f;
constexpr float kDecibelsPerOctave = 3.0103f; // 10 log10(2)

// log2 from the float's exponent and a cubic on its mantissa: within 0.05 dB, monotonic, and cheap enough
// that the level of every bin of every frame costs little more than reading it.
[[gnu::always_inline]] inline float FastLog2(float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const auto exponent = static_cast<float>(static_cast<int>((bits >> 23) & 0xFF) - 127);
    const float m = std::bit_cast<float>((bits & 0x007FFFFFu) | 0x3F800000u) - 1.0f; // 0..1
    return exponent + m * (1.4425449f + m * (-0.7181452f + m * 0.2757002f));
}

// The plan and the Hann window of one frame size, made once per process: planning and the
// window's cosines cost a short query as much as its transforms. Executing a plan on other
// arrays of the same alignment is thread-safe and runs the same codelets, so every thread's
// spectra come out as they would from a plan of its own.
struct Shared {
    fftwf_plan plan { nullptr };
    std::vector<float> window;
};

const Shared& SharedFor(int frameSize)
{
    static std::map<int, std::unique_ptr<Shared>> shared;
    std::lock_guard lock(FftwPlannerMutex());
    auto& entry = shared[frameSize];
    if (!entry) {
        auto made = std::make_unique<Shared>();
        made->window.resize(static_cast<std::size_t>(frameSize));
        for (int i = 0; i < frameSize; ++i)
            made->window[static_cast<std::size_t>(i)]
                = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / frameSize));
        float* input = fftwf_alloc_real(static_cast<std::size_t>(frameSize));
        fftwf_complex* output = fftwf_alloc_complex(static_cast<std::size_t>(frameSize / 2 + 1));
        made->plan = fftwf_plan_dft_r2c_1d(frameSize, input, output, FFTW_ESTIMATE);
        fftwf_free(output);
        fftwf_free(input);
        if (!made->plan)
            throw std::runtime_error(
                "FFTW could not plan a transform of " + std::to_string(frameSize) + " samples");
        entry = std::move(made);
    }
    return *entry;
}

// A frame's samples through the window, and a transform's bins as levels: loops over a frame that
// vectorise, compiled once for four lanes and once for eight (see VectorWidth.h).
[[gnu::always_inline]] inline void WindowAny(
    const float* __restrict frame, const float* __restrict window, int size, float* __restrict out)
{
    for (int i = 0; i < size; ++i)
        out[i] = frame[i] * window[i];
}

[[gnu::always_inline]] inline void LevelsAny(
    const float* __restrict bins, int count, float* __restrict levels)
{
    for (int bin = 0; bin < count; ++bin) {
        const float re = bins[2 * bin];
        const float im = bins[2 * bin + 1];
        levels[bin] = kDecibelsPerOctave * FastLog2(re * re + im * im + kPowerFloor);
    }
}

void WindowFour(const float* frame, const float* window, int size, float* out)
{
    WindowAny(frame, window, size, out);
}

QUORIN_EIGHT_LANES void WindowEight(const float* frame, const float* window, int size, float* out)
{
    WindowAny(frame, window, size, out);
}

void LevelsFour(const float* bins, int count, float* levels)
{
    LevelsAny(bins, count, levels);
}

QUORIN_EIGHT_LANES void LevelsEight(const float* bins, int count, float* levels)
{
    LevelsAny(bins, count, levels);
}

} // namespace

std::mutex& FftwPlannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

Spectrum::Spectrum(const RecognitionConfig& config)
    : frameSize_(config.frameSize)
    , hopSize_(config.hopSize)
{
    const double binHz = static_cast<double>(config.analysisRate) / frameSize_;
    firstBin_ = std::max(1, static_cast<int>(std::ceil(config.minFrequencyHz / binHz)));
    const int lastBin = std::min(frameSize_ / 2, static_cast<int>(std::floor(config.maxFrequencyHz / binHz)));
    binCount_ = lastBin - firstBin_ + 1;
    const Shared& shared = SharedFor(frameSize_);
    window_ = shared.window.data();
    plan_ = shared.plan;
    // fftwf_malloc aligns as the planner's arrays were: the plan may use aligned codelets.
    input_ = fftwf_alloc_real(static_cast<std::size_t>(frameSize_));
    output_ = fftwf_alloc_complex(static_cast<std::size_t>(frameSize_ / 2 + 1));
    if (!input_ || !output_) {
        fftwf_free(output_);
        fftwf_free(input_);
        throw std::bad_alloc();
    }
}

Spectrum::~Spectrum()
{
    fftwf_free(output_);
    fftwf_free(input_);
}

int Spectrum::FrameCount(std::size_t sampleCount, const RecognitionConfig& config)
{
    if (sampleCount < static_cast<std::size_t>(config.frameSize))
        return 0;
    // Samples after the last full frame are dropped: 1000 samples with frames of 400 and a hop of
    // 200 give 1 + 600 / 200 = 4 frames. The early return keeps the unsigned subtraction from
    // wrapping.
    return 1
        + static_cast<int>((sampleCount - static_cast<std::size_t>(config.frameSize))
            / static_cast<std::size_t>(config.hopSize));
}

Spectrogram Spectrum::Compute(std::span<const float> samples, int firstFrame, int frameCount)
{
    Spectrogram spectrogram;
    Compute(samples, firstFrame, frameCount, spectrogram);
    return spectrogram;
}

void Spectrum::Compute(
    std::span<const float> samples, int firstFrame, int frameCount, Spectrogram& spectrogram)
{
    if (firstFrame < 0 || frameCount < 0
        || firstFrame + frameCount
            > FrameCount(samples.size(), RecognitionConfig { .frameSize = frameSize_, .hopSize = hopSize_ }))
        throw std::logic_error("Spectrum asked for frames beyond the audio");
    spectrogram.firstFrame = firstFrame;
    spectrogram.frameCount = frameCount;
    spectrogram.firstBin = firstBin_;
    spectrogram.binCount = binCount_;
    spectrogram.levels.resize(static_cast<std::size_t>(frameCount) * static_cast<std::size_t>(binCount_));
    const bool eight = FrontEndWidth() == VectorWidth::Eight;
    const auto* spectrum = static_cast<const fftwf_complex*>(output_);
    for (int row = 0; row < frameCount; ++row) {
        const float* frame = samples.data() + static_cast<std::ptrdiff_t>(firstFrame + row) * hopSize_;
        (eight ? WindowEight : WindowFour)(frame, window_, frameSize_, input_);
        fftwf_execute_dft_r2c(plan_, input_, static_cast<fftwf_complex*>(output_));
        float* levels = spectrogram.levels.data() + static_cast<std::ptrdiff_t>(row) * binCount_;
        (eight ? LevelsEight : LevelsFour)(spectrum[firstBin_], binCount_, levels);
    }
}

} // namespace service::recognition
