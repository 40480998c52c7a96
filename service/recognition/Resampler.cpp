#include "service/recognition/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace service::recognition {
namespace {

double Sinc(double x)
{
    return x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

// Blackman window over -1..1.
double Window(double x)
{
    if (std::abs(x) >= 1.0)
        return 0.0;
    const double phase = std::numbers::pi * (x + 1.0);
    return 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase);
}

// Independent partial sums: a single running sum would wait on every addition.
float Dot(const float* a, const float* b, int count)
{
    constexpr int lanes = 8;
    float partial[lanes] = {};
    int i = 0;
    for (; i + lanes <= count; i += lanes)
        for (int lane = 0; lane < lanes; ++lane)
            partial[lane] += a[i + lane] * b[i + lane];
    // Folded in halves, so the lanes add as vectors rather than one after another.
    for (int lane = 0; lane < lanes / 2; ++lane)
        partial[lane] += partial[lane + lanes / 2];
    float sum = (partial[0] + partial[2]) + (partial[1] + partial[3]);
    for (; i < count; ++i)
        sum += a[i] * b[i];
    return sum;
}

} // namespace

Resampler::Resampler(int fromRate, int toRate, const RecognitionConfig& config)
    : fromRate_(fromRate)
    , toRate_(toRate)
{
    // Downsampling moves the cutoff below the output's Nyquist; upsampling keeps the input's.
    const double cutoff = std::min(1.0, static_cast<double>(toRate) / fromRate) * config.resamplerCutoff;
    halfWidth_ = static_cast<int>(std::ceil(config.resamplerHalfTaps / cutoff));
    // A ratio that divides evenly puts every output on the same phase: one row is exact.
    phases_ = (static_cast<std::int64_t>(fromRate) % toRate == 0) ? 1 : config.resamplerPhases;
    const int taps = 2 * halfWidth_;
    kernel_.resize(static_cast<std::size_t>(phases_ * taps));
    for (int phase = 0; phase < phases_; ++phase) {
        const double fraction = static_cast<double>(phase) / phases_;
        double sum = 0.0;
        for (int tap = 0; tap < taps; ++tap) {
            const double distance = (tap - halfWidth_ + 1) - fraction; // input offset from the position
            const double value = cutoff * Sinc(cutoff * distance) * Window(distance / halfWidth_);
            kernel_[static_cast<std::size_t>(phase * taps + tap)] = static_cast<float>(value);
            sum += value;
        }
        // Unity gain at DC whatever the phase, so levels do not ripple with the position.
        for (int tap = 0; tap < taps; ++tap)
            kernel_[static_cast<std::size_t>(phase * taps + tap)] /= static_cast<float>(sum);
    }
}

std::vector<float> Resampler::Process(std::span<const float> input) const
{
    if (fromRate_ == toRate_)
        return { input.begin(), input.end() };
    const auto inputCount = static_cast<std::int64_t>(input.size());
    const std::int64_t outputCount = inputCount * toRate_ / fromRate_;
    std::vector<float> output(static_cast<std::size_t>(outputCount));
    const int taps = 2 * halfWidth_;
    // Output n sits at input position n * fromRate_ / toRate_: its whole part and remainder are
    // stepped along rather than divided out, as a 64-bit division per sample cost more than
    // the filter itself.
    const std::int64_t wholeStep = fromRate_ / toRate_;
    const std::int64_t remainderStep = fromRate_ % toRate_;
    std::int64_t whole = 0;
    std::int64_t remainder = 0;
    for (std::int64_t n = 0; n < outputCount; ++n, whole += wholeStep, remainder += remainderStep) {
        if (remainder >= toRate_) {
            remainder -= toRate_;
            ++whole;
        }
        const auto phase = phases_ == 1 ? 0 : static_cast<int>(remainder * phases_ / toRate_);
        const float* row = kernel_.data() + static_cast<std::ptrdiff_t>(phase) * taps;
        const std::int64_t first = whole - halfWidth_ + 1;
        float sum = 0.0f;
        if (first >= 0 && first + taps <= inputCount) {
            sum = Dot(row, input.data() + first, taps);
        } else {
            for (int tap = 0; tap < taps; ++tap) {
                const std::int64_t at = first + tap;
                if (at >= 0 && at < inputCount)
                    sum += row[tap] * input[static_cast<std::size_t>(at)];
            }
        }
        output[static_cast<std::size_t>(n)] = sum;
    }
    return output;
}

} // namespace service::recognition
