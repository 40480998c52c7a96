#include "service/recognition/Resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <utility>
#include <vector>

using namespace service::recognition;

namespace {

std::vector<float> Sine(double hz, int rate, double seconds, double amplitude)
{
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t n = 0; n < samples.size(); ++n)
        samples[n] = static_cast<float>(
            amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(n) / rate));
    return samples;
}

// The filter as designed, in double, for a whole ratio: output n is the input around n x ratio
// through a Blackman-windowed sinc of the config's zero crossings and cutoff, its taps summed to
// one, with silence outside the input.
std::vector<double> PlainWholeRatio(
    const std::vector<float>& input, int ratio, const RecognitionConfig& config)
{
    const double cutoff = config.resamplerCutoff / ratio;
    const int half = static_cast<int>(std::ceil(config.resamplerHalfTaps / cutoff));
    std::vector<double> taps;
    double total = 0.0;
    for (int tap = 0; tap < 2 * half; ++tap) {
        const double x = tap - half + 1;
        const double sinc
            = x == 0 ? 1.0 : std::sin(std::numbers::pi * cutoff * x) / (std::numbers::pi * cutoff * x);
        const double phase = std::numbers::pi * (x / half + 1.0);
        const double blackman
            = std::abs(x) >= half ? 0.0 : 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase);
        taps.push_back(cutoff * sinc * blackman);
        total += taps.back();
    }
    std::vector<double> output(input.size() / static_cast<std::size_t>(ratio));
    for (std::size_t n = 0; n < output.size(); ++n)
        for (int tap = 0; tap < 2 * half; ++tap) {
            const auto at = static_cast<std::int64_t>(n) * ratio - half + 1 + tap;
            if (at >= 0 && at < static_cast<std::int64_t>(input.size()))
                output[n]
                    += taps[static_cast<std::size_t>(tap)] / total * input[static_cast<std::size_t>(at)];
        }
    return output;
}

} // namespace

TEST(Resampler, KeepsToneFrequencyLevelAndTimingAcrossRates)
{
    const RecognitionConfig config;
    for (int from : { 44100, 48000, 22050, 8000 }) {
        const auto output = Resampler(from, 11025, config).Process(Sine(1000.0, from, 1.0, 0.5));
        ASSERT_EQ(output.size(), 11025u) << from;
        // Away from the edges (where the input ends) each output sample is the tone at n / 11025.
        const auto expected = Sine(1000.0, 11025, 1.0, 0.5);
        double worst = 0.0;
        // Written as n + 200 < size rather than size - 200, which would wrap around for an output
        // shorter than 200 samples.
        for (std::size_t n = 200; n + 200 < output.size(); ++n)
            worst = std::max(worst, std::abs(static_cast<double>(output[n]) - expected[n]));
        EXPECT_LT(worst, 0.01) << "from " << from << " Hz";
    }
}

TEST(Resampler, RemovesWhatTheLowerRateCannotHold)
{
    const RecognitionConfig config;
    // 7 kHz would fold back to 4 kHz, inside the band that peaks are picked from.
    const auto output = Resampler(44100, 11025, config).Process(Sine(7000.0, 44100, 1.0, 0.5));
    double power = 0.0;
    for (std::size_t n = 200; n + 200 < output.size(); ++n)
        power += static_cast<double>(output[n]) * output[n];
    const double rms = std::sqrt(power / static_cast<double>(output.size() - 400));
    // A sine of amplitude 0.5 has an RMS of about 0.354, so the limit is about 0.0035: the tone
    // must drop by at least 40 dB.
    EXPECT_LT(rms, 0.5 / std::sqrt(2.0) * 0.01);
}

TEST(Resampler, InputReadInStretchesGivesExactlyTheOutputOfOneGo)
{
    const RecognitionConfig config;
    // Long enough for many stretches; the rates divide evenly or not, down or up.
    for (const auto& [from, to] : { std::pair { 44100, 11025 }, { 48000, 11025 }, { 8000, 11025 } }) {
        std::vector<float> input = Sine(1234.5, from, 3.0, 0.5);
        for (std::size_t n = 0; n < input.size(); n += 997)
            input[n] = 0.9f; // clicks, so a misplaced stretch shows
        const Resampler resampler(from, to, config);
        std::int64_t readUpTo = 0;
        bool inside = true;
        const auto streamed = resampler.Process(
            static_cast<std::int64_t>(input.size()), [&](std::int64_t first, std::span<float> out) {
                inside = inside && first >= 0
                    && first + static_cast<std::int64_t>(out.size())
                        <= static_cast<std::int64_t>(input.size());
                std::copy_n(input.begin() + first, out.size(), out.begin());
                readUpTo = std::max(readUpTo, first + static_cast<std::int64_t>(out.size()));
            });
        EXPECT_TRUE(inside) << from << " -> " << to;
        EXPECT_EQ(readUpTo, static_cast<std::int64_t>(input.size())) << from << " -> " << to;
        EXPECT_EQ(streamed, resampler.Process(input)) << from << " -> " << to;
    }
}

// Rates that are whole multiples of the output's are filtered several outputs at a time: every
// output, at the edges and across the stretches a long input is read in, is the plain filter's.
TEST(Resampler, WholeRatiosGiveThePlainFilterEverywhere)
{
    const RecognitionConfig config;
    for (int ratio : { 2, 3, 4, 8 })
        for (std::size_t length : { 0, 1, 7, 143, 145, 1001, 3 * (1 << 14) + 13 }) {
            std::vector<float> input = Sine(1234.5, 11025 * ratio, 1.0, 0.4);
            const auto noise = Sine(3210.0, 11025 * ratio, 1.0, 0.3);
            input.resize(length, 0.0f);
            for (std::size_t n = 0; n < length; ++n)
                input[n] += noise[n % noise.size()] * static_cast<float>(n % 7) / 7.0f
                    + (n % 331 == 0 ? 0.2f : 0.0f);
            const Resampler resampler(11025 * ratio, 11025, config);
            const auto output = resampler.Process(input);
            const auto streamed = resampler.Process(
                static_cast<std::int64_t>(length), [&](std::int64_t first, std::span<float> out) {
                    std::copy_n(input.begin() + first, out.size(), out.begin());
                });
            const auto plain = PlainWholeRatio(input, ratio, config);
            ASSERT_EQ(output.size(), plain.size()) << ratio << "x, " << length;
            EXPECT_EQ(streamed, output) << ratio << "x, " << length;
            double worst = 0.0;
            for (std::size_t n = 0; n < plain.size(); ++n)
                worst = std::max(worst, std::abs(output[n] - plain[n]));
            EXPECT_LT(worst, 1e-5) << ratio << "x, " << length;
        }
}
