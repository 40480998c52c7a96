#include "service/recognition/Resampler.h"

#include "service/recognition/VectorWidth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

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
constexpr int kDotLanes = 8;

// Forced inline: as a call from the resampling loop it cost 7 % of the resampling.
[[gnu::always_inline]] inline float Dot(const float* a, const float* b, int count)
{
    float partial[kDotLanes] = {};
    int i = 0;
    for (; i + kDotLanes <= count; i += kDotLanes)
        for (int lane = 0; lane < kDotLanes; ++lane)
            partial[lane] += a[i + lane] * b[i + lane];
    // Folded in halves, so the lanes add as vectors rather than one after another.
    for (int lane = 0; lane < kDotLanes / 2; ++lane)
        partial[lane] += partial[lane + kDotLanes / 2];
    float sum = (partial[0] + partial[2]) + (partial[1] + partial[3]);
    for (; i < count; ++i)
        sum += a[i] * b[i];
    return sum;
}

// Outputs computed side by side in FilterWhole: one register of them, four in SSE2's or eight in
// AVX2's (see VectorWidth.h).
constexpr int kBlockLanes = 4;
using Lanes = float __attribute__((vector_size(kBlockLanes * sizeof(float))));
using WideLanes = float __attribute__((vector_size(2 * kBlockLanes * sizeof(float))));

// The floats from `at` on, unaligned. Its vector comes back through a reference: an eight-lane
// vector returned by value would take another calling convention where AVX2 is not enabled.
template <typename Vector> [[gnu::always_inline]] inline const Vector& Load(const float* at, Vector& lanes)
{
    std::memcpy(&lanes, at, sizeof lanes);
    return lanes;
}

// Input samples held at once: small enough to stay in cache between being read and filtered.
constexpr std::int64_t kStretch = 1 << 14;

// Working memory of FilterWhole, kept from one stretch to the next.
struct WholeScratch {
    std::vector<float> streams;
    std::vector<float> kernel; // each tap in every lane of a vector, tap after tap
    std::vector<int> offsets;
};

// Splits span input samples into `ratio` streams of `stride`, sample i into stream i % ratio.
template <int kRatio>
void Split(const float* in, std::int64_t span, std::int64_t stride, float* streams, int ratio = kRatio)
{
    const std::int64_t whole = span / ratio;
    for (std::int64_t m = 0; m < whole; ++m)
        for (int stream = 0; stream < ratio; ++stream)
            streams[stream * stride + m] = in[m * ratio + stream];
    for (std::int64_t at = whole * ratio; at < span; ++at)
        streams[(at % ratio) * stride + at / ratio] = in[at];
}

// kBlocks blocks of outputs, each a vector of them, from the split input, from output `first` of
// the split on; tap t's multiplier in every lane from kernel[t * spread] on. A lane of every
// kDotLanes taps at a time, across all the blocks: each tap's multiplier is read once for them
// all, and each output's lane still adds its products in Dot's order, however many outputs a
// vector holds.
template <typename Vector, int kBlocks>
[[gnu::always_inline]] inline void FilterBlocks(const float* streams, const float* kernel, int spread,
    const int* offset, int taps, std::int64_t first, float* out)
{
    constexpr int kWidth = sizeof(Vector) / sizeof(float);
    const int whole = taps / kDotLanes * kDotLanes;
    Vector partial[kDotLanes][kBlocks];
    Vector loaded, multiplier;
    for (int lane = 0; lane < kDotLanes; ++lane) {
        Vector sum[kBlocks] = {};
        for (int tap = lane; tap < whole; tap += kDotLanes) {
            Load(kernel + tap * spread, multiplier);
            const float* at = streams + offset[tap] + first;
            for (int block = 0; block < kBlocks; ++block)
                sum[block] += multiplier * Load(at + block * kWidth, loaded);
        }
        for (int block = 0; block < kBlocks; ++block)
            partial[lane][block] = sum[block];
    }
    for (int block = 0; block < kBlocks; ++block) {
        // Folded in halves as Dot folds.
        Vector folded[kDotLanes / 2];
        for (int lane = 0; lane < kDotLanes / 2; ++lane)
            folded[lane] = partial[lane][block] + partial[lane + kDotLanes / 2][block];
        Vector sum = (folded[0] + folded[2]) + (folded[1] + folded[3]);
        for (int t = whole; t < taps; ++t)
            sum += Load(kernel + t * spread, multiplier)
                * Load(streams + offset[t] + first + block * kWidth, loaded);
        std::memcpy(out + first + block * kWidth, &sum, sizeof sum);
    }
}

// As many outputs side by side as registers hold sums for.
constexpr int kBlocks = 12;

void FilterSplit(
    const float* streams, const float* kernel, const int* offset, int taps, std::int64_t count, float* out)
{
    std::int64_t first = 0;
    for (; first + kBlocks * kBlockLanes <= count; first += kBlocks * kBlockLanes)
        FilterBlocks<Lanes, kBlocks>(streams, kernel, kBlockLanes, offset, taps, first, out);
    for (; first < count; first += kBlockLanes)
        FilterBlocks<Lanes, 1>(streams, kernel, kBlockLanes, offset, taps, first, out);
}

// The same eight outputs a vector; `kernel` spreads each tap over eight lanes, four of which serve
// a last block of four.
QUORIN_EIGHT_LANES void FilterSplitWide(
    const float* streams, const float* kernel, const int* offset, int taps, std::int64_t count, float* out)
{
    constexpr int kWide = 2 * kBlockLanes;
    std::int64_t first = 0;
    for (; first + kBlocks * kWide <= count; first += kBlocks * kWide)
        FilterBlocks<WideLanes, kBlocks>(streams, kernel, kWide, offset, taps, first, out);
    for (; first + kWide <= count; first += kWide)
        FilterBlocks<WideLanes, 1>(streams, kernel, kWide, offset, taps, first, out);
    for (; first < count; first += kBlockLanes)
        FilterBlocks<Lanes, 1>(streams, kernel, kWide, offset, taps, first, out);
}

// `count` outputs (a multiple of kBlockLanes) of a whole ratio `ratio` from the input at `in`,
// which starts at the first output's first tap and holds all their taps. The input is split into
// `ratio` streams (sample i into stream i % ratio), which puts tap t of consecutive outputs side
// by side in stream t % ratio, so one vector multiply serves kBlockLanes outputs. Each output
// still adds its products in Dot's order, lane by lane and then folded, so the samples are the
// same to the bit as Dot's.
void FilterWhole(const float* in, std::int64_t count, float* out, const float* kernel, int taps, int ratio,
    WholeScratch& scratch)
{
    const std::int64_t span = (count - 1) * ratio + taps;
    const std::int64_t stride = (span + ratio - 1) / ratio;
    scratch.streams.resize(static_cast<std::size_t>(stride * ratio));
    float* streams = scratch.streams.data();
    const bool wide = FrontEndWidth() == VectorWidth::Eight;
    const int spread = wide ? 2 * kBlockLanes : kBlockLanes;
    scratch.kernel.resize(static_cast<std::size_t>(taps * spread));
    scratch.offsets.resize(static_cast<std::size_t>(taps));
    for (int t = 0; t < taps; ++t) {
        std::fill_n(scratch.kernel.begin() + t * spread, spread, kernel[t]);
        // Where tap t of the block's first output is among the streams.
        scratch.offsets[static_cast<std::size_t>(t)] = static_cast<int>((t % ratio) * stride + t / ratio);
    }
    const int* offset = scratch.offsets.data();
    switch (ratio) {
    case 2:
        Split<2>(in, span, stride, streams);
        break;
    case 4:
        Split<4>(in, span, stride, streams);
        break;
    case 8:
        Split<8>(in, span, stride, streams);
        break;
    default:
        Split<0>(in, span, stride, streams, ratio);
    }
    if (wide)
        FilterSplitWide(streams, scratch.kernel.data(), offset, taps, count, out);
    else
        FilterSplit(streams, scratch.kernel.data(), offset, taps, count, out);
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
    // Outputs of a whole ratio go through FilterWhole, as many as the input of one stretch feeds.
    const std::int64_t wholeBlock = phases_ == 1
        ? std::max<std::int64_t>(0, (kStretch - taps) / wholeStep + 1) / kBlockLanes * kBlockLanes
        : 0;
    WholeScratch scratch;
    for (std::int64_t n = 0; n < outputCount;) {
        const std::int64_t first = whole - halfWidth_ + 1;
        if (wholeBlock > 0 && first >= 0 && first + taps <= inputCount) {
            // Whole blocks of outputs whose taps all lie inside the input, a stretch at a time.
            const std::int64_t inside = (inputCount - taps - first) / wholeStep + 1;
            const std::int64_t count
                = std::min(wholeBlock, std::min(outputCount - n, inside) / kBlockLanes * kBlockLanes);
            if (count > 0) {
                const std::int64_t span = (count - 1) * wholeStep + taps;
                FilterWhole(window(first, first + span), count, output.data() + n, kernel_.data(), taps,
                    static_cast<int>(wholeStep), scratch);
                n += count;
                whole += count * wholeStep;
                continue;
            }
        }
        const auto phase = phases_ == 1 ? 0 : static_cast<int>(remainder * phases_ / toRate_);
        const float* row = kernel_.data() + static_cast<std::ptrdiff_t>(phase) * taps;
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
        ++n;
        whole += wholeStep;
        remainder += remainderStep;
        if (remainder >= toRate_) {
            remainder -= toRate_;
            ++whole;
        }
    }
}

} // namespace service::recognition
