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
