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

// Independent partial sums: a single running sum would wait on every addition. Forced inline: as
// a call from the resampling loop it cost 7 % of the resampling.
[[gnu::always_inline]] inline float Dot(const float* a, const float* b, int count)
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
    std::vector<float> output(static_cast<std::size_t>(inputCount * toRate_ / fromRate_));
    Run(inputCount, output, [&](std::int64_t from, std::int64_t) { return input.data() + from; });
    return output;
}

std::vector<float> Resampler::Process(std::int64_t inputCount, const Reader& read) const
{
    if (fromRate_ == toRate_) {
        std::vector<float> output(static_cast<std::size_t>(inputCount));
        read(0, output);
        return output;
    }
    std::vector<float> output(static_cast<std::size_t>(inputCount * toRate_ / fromRate_));
    // A stretch small enough to stay in cache between being read and being filtered.
    constexpr std::int64_t kStretch = 1 << 14;
    std::vector<float> stretch(static_cast<std::size_t>(std::max<std::int64_t>(kStretch, 2 * halfWidth_)));
    std::int64_t stretchStart = 0, stretchEnd = 0;
    Run(inputCount, output, [&](std::int64_t from, std::int64_t to) {
        if (from < stretchStart || to > stretchEnd) {
            stretchStart = from;
            stretchEnd = std::min(inputCount, from + static_cast<std::int64_t>(stretch.size()));
            read(from, std::span(stretch).first(static_cast<std::size_t>(stretchEnd - from)));
        }
        return stretch.data() + (from - stretchStart);
    });
    return output;
}

template <typename Window>
void Resampler::Run(std::int64_t inputCount, std::span<float> output, Window&& window) const
{
    const auto outputCount = static_cast<std::int64_t>(output.size());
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
            sum = Dot(row, window(first, first + taps), taps);
        } else {
            // At the edges only the taps over the input count, in the same order.
            const std::int64_t from = std::max<std::int64_t>(0, first);
            const std::int64_t to = std::min(inputCount, first + taps);
            if (from < to) {
                const float* in = window(from, to);
                for (std::int64_t at = from; at < to; ++at)
                    sum += row[at - first] * in[at - from];
            }
        }
        output[static_cast<std::size_t>(n)] = sum;
    }
}

} // namespace service::recognition
