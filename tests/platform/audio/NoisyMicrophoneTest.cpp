/*
 * Checks the microphone wrapper that adds noise to another microphone, and the pink noise
 * generator. The tests keep a shared handle to the inner feeder: they push a clean signal into it,
 * read through the wrapper and take the difference as the noise. Devices, playing position, Start
 * and End must pass through to the inner one.
 */
#include "platform/audio/NoisyMicrophone.h"
#include "platform/audio/FeederMicrophone.h"
#include "platform/audio/PinkNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using platform::FeederMicrophone;
using platform::NoisyMicrophone;

namespace {

constexpr int rate = 44100;

// A 1 kHz sine. At amplitude 0.3 its mean square is 0.3 * 0.3 / 2 = 0.045.
std::vector<float> Tone(int frames, double amplitude)
{
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int n = 0; n < frames; ++n)
        samples[static_cast<std::size_t>(n)]
            = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 1000.0 * n / rate));
    return samples;
}

// The average power of the samples. The list must not be empty, or the result is 0 / 0.
double MeanSquare(const std::vector<double>& values)
{
    double sum = 0;
    for (double v : values)
        sum += v * v;
    return sum / static_cast<double>(values.size());
}

} // namespace

TEST(NoisyMicrophone, MixesNoiseInAtTheAskedSignalToNoiseRatio)
{
    for (double snrDb : { 0.0, 10.0, 20.0, -5.0 }) {
        auto feeder = std::make_shared<FeederMicrophone>();
        NoisyMicrophone microphone(feeder, snrDb);
        auto clip = microphone.Start("", false, 60, rate);

        // Ten seconds delivered a frame's worth at a time, as the frame loop
        // would read them.
        const auto signal = Tone(10 * rate, 0.3);
        // 735 frames are 1/60 s at 44100 Hz, so ten seconds make exactly 600 pieces.
        for (std::size_t first = 0; first < signal.size(); first += 735) {
            const auto count = std::min<std::size_t>(735, signal.size() - first);
            feeder->Push(std::span(signal).subspan(first, count));
            // The position is not needed here. Push goes to the feeder directly, so this call is
            // how the wrapper gets to see the new frames.
            microphone.GetPosition("");
        }
        ASSERT_EQ(microphone.GetPosition(""), 10 * rate);

        std::vector<double> noise(signal.size());
        for (std::size_t i = 0; i < signal.size(); ++i)
            noise[i] = clip->data()[i] - signal[i];
        std::vector<double> clean(signal.begin(), signal.end());
        // A power ratio in decibels: at 10 dB the noise should have a mean square near 0.0045, a
        // tenth of the tone's.
        const double measured = 10 * std::log10(MeanSquare(clean) / MeanSquare(noise));
        EXPECT_NEAR(measured, snrDb, 0.5) << "asked for " << snrDb << " dB";
    }
}

TEST(NoisyMicrophone, PassesTheInnerMicrophonesDevicesAndPlayingPositionThrough)
{
    auto feeder = std::make_shared<FeederMicrophone>(std::vector<std::string> { "front", "back" });
    feeder->SetPlayingPosition(12.5);
    NoisyMicrophone microphone(feeder, 10);
    EXPECT_EQ(microphone.devices(), (std::vector<std::string> { "front", "back" }));
    EXPECT_EQ(microphone.playingPosition(), 12.5);

    microphone.Start("back", false, 1, rate);
    EXPECT_TRUE(feeder->IsRecording("back"));
    microphone.End("back");
    EXPECT_FALSE(feeder->IsRecording("back"));
}

TEST(PinkNoise, HasUnitLoudnessAndFallsOffWithFrequencyUnlikeWhiteNoise)
{
    platform::PinkNoise noise;
    // Twenty seconds, because the slow parts of pink noise need a long stretch to average out.
    std::vector<double> samples(20 * rate);
    for (double& sample : samples)
        sample = noise.Next();
    std::vector<double> steps(samples.size() - 1);
    for (std::size_t i = 1; i < samples.size(); ++i)
        steps[i - 1] = samples[i] - samples[i - 1];

    EXPECT_NEAR(MeanSquare(samples), 1.0, 0.1);
    // Successive white samples differ by sqrt(2) RMS; pink noise holds most
    // of its power in slow rows that rarely change.
    EXPECT_LT(MeanSquare(steps) / MeanSquare(samples), 0.5);

    platform::PinkNoise again;
    // A fresh generator begins with the same sample, so runs can be repeated.
    EXPECT_EQ(again.Next(), static_cast<float>(samples[0]));
}
