/*
 * Measures what each simulated degradation does to a known signal and compares it with the setting
 * that was asked for. The inputs are mostly pure tones, because their level, pitch and share in a
 * mix can be recovered from the output by simple arithmetic. GainDb and FrequencyOf leave out the
 * start of a signal, where filters have not settled, and the tests choose tones long enough for
 * that. Tolerances are given in the unit of the measured quantity.
 */
#include "bench/support/Degradations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 44100;

// The amplitude of 0.5 leaves room below full scale, so a tone is not clipped before a degradation
// touches it.
std::vector<float> Sine(double hz, double seconds, int rate = kRate)
{
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t n = 0; n < samples.size(); ++n)
        samples[n] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(n) / rate));
    return samples;
}

// Level of the steady part (the filters' start-up cut off), in dB relative to the input's.
double GainDb(const std::vector<float>& in, const std::vector<float>& out)
{
    const std::size_t skip = in.size() / 4;
    const std::span<const float> a(in.data() + skip, in.size() - skip);
    const std::span<const float> b(out.data() + skip, out.size() - skip);
    // Powers are compared, hence the factor 10: half the power is about -3 dB, which is what the
    // band edges are tested for.
    return 10.0 * std::log10(eval::Power(b) / eval::Power(a));
}

// Frequency from the count of rising zero crossings over the steady part.
double FrequencyOf(const std::vector<float>& samples, int rate = kRate)
{
    int crossings = 0;
    std::size_t first = 0, last = 0;
    // Only the middle three quarters count. Starting one past the eighth keeps n - 1 a valid index
    // even for a very short input.
    for (std::size_t n = samples.size() / 8 + 1; n < samples.size() * 7 / 8; ++n) {
        if (samples[n - 1] < 0.0f && samples[n] >= 0.0f) {
            if (crossings == 0)
                first = n;
            last = n;
            ++crossings;
        }
    }
    // N crossings enclose N - 1 periods: 11 crossings spread over 441 samples at 44100 Hz give 10
    // * 44100 / 441 = 1000 Hz. At least two crossings are needed, or the distance is zero.
    return (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first);
}

} // namespace

TEST(Degradations, ThePhoneBandIsThreeDecibelsDownAtItsEdgesAndFlatBetween)
{
    struct Case {
        double hz;
        double lowDb, highDb;
    };
    // A low bound of -200 dB leaves just the ceiling in force. Two octaves at 24 dB each put 50 Hz
    // near -48 dB, under its ceiling of -40.
    for (const Case& c : std::vector<Case> {
             { 50.0, -200.0, -40.0 }, // two octaves under the low edge: 24 dB an octave
             { 200.0, -3.5, -2.5 },
             { 1000.0, -0.3, 0.1 },
             { 3000.0, -0.3, 0.1 },
             { 7000.0, -3.5, -2.5 },
             { 16000.0, -200.0, -20.0 },
         }) {
        const auto in = Sine(c.hz, 1.0);
        const double gain = GainDb(in, eval::BandPass(in, kRate, 200.0, 7000.0));
        EXPECT_GE(gain, c.lowDb) << c.hz << " Hz";
        EXPECT_LE(gain, c.highDb) << c.hz << " Hz";
    }
}

TEST(Degradations, TheRoomsTailFallsSixtyDecibelsInItsReverberationTime)
{
    for (double rt60 : { 0.3, 0.5, 0.8 }) {
        const std::vector<float> impulse = eval::RoomImpulse(kRate, rt60, 7);
        // Schroeder's backward integration, then the time from -5 to -35 dB, doubled (T30).
        std::vector<double> remaining(impulse.size() + 1, 0.0);
        // After the loop remaining[n] is the energy from sample n to the end. The extra zero
        // element serves the last sample, and testing before decrementing lets the unsigned index
        // reach 0 without wrapping.
        for (std::size_t n = impulse.size(); n-- > 0;)
            remaining[n] = remaining[n + 1] + static_cast<double>(impulse[n]) * impulse[n];
        // Levels are taken relative to the energy left after 4 ms, sample 176, so the strong
        // direct sound at sample 0 does not distort the decay curve.
        const std::size_t tailStart = static_cast<std::size_t>(0.004 * kRate);
        // Gives the first time the curve has fallen by db. If it never does, the NaN makes the
        // comparison below fail instead of passing by chance.
        auto timeAt = [&](double db) {
            for (std::size_t n = tailStart; n < impulse.size(); ++n)
                if (10.0 * std::log10(remaining[n] / remaining[tailStart]) <= db)
                    return static_cast<double>(n) / kRate;
            return std::nan("");
        };
        // From -5 to -35 dB is 30 dB, half of the 60 that define the reverberation time: for 0.5 s
        // the two points should lie 0.25 s apart.
        const double measured = 2.0 * (timeAt(-35.0) - timeAt(-5.0));
        EXPECT_NEAR(measured, rt60, 0.1 * rt60) << rt60;
        EXPECT_FLOAT_EQ(impulse[0], 1.0f) << "the direct sound comes first, undelayed";
    }
}

TEST(Degradations, ALongerRoomMixesMoreEchoIntoTheClip)
{
    // Echo smears a tone burst past its end: the longer the room, the more sound after it.
    std::vector<float> burst = Sine(500.0, 2.0);
    std::fill(burst.begin() + kRate, burst.end(), 0.0f);
    auto echoAfter = [&](double rt60) {
        const auto wet = eval::Room(burst, kRate, rt60, 3);
        // The window opens 0.1 s after the burst stops and lasts half a second, samples 48510 to
        // 70560, so it holds echo and none of the tone itself.
        return eval::Power(std::span<const float>(wet).subspan(kRate + kRate / 10, kRate / 2));
    };
    EXPECT_GT(echoAfter(0.8), 3.0 * echoAfter(0.3));
    // Without this check a short room with no echo at all would satisfy the comparison above.
    EXPECT_GT(echoAfter(0.3), 0.0);
}

TEST(Degradations, ASpeedChangeMovesPitchAndLengthTogether)
{
    for (double factor : { 0.98, 1.02, 25.0 / 24.0 }) {
        const auto in = Sine(1000.0, 2.0);
        const auto out = eval::ChangeSpeed(in, factor);
        // The output is still read at the original rate, so playing faster raises the pitch and
        // shortens the clip: 25/24 turns 1000 Hz into about 1041.7 Hz and 88200 samples into
        // 84672.
        EXPECT_NEAR(FrequencyOf(out), 1000.0 * factor, 1.0) << factor;
        EXPECT_NEAR(static_cast<double>(out.size()), in.size() / factor, 2.0) << factor;
    }
}

TEST(Degradations, ThePhoneClipsLightlyAndMovesTheLevel)
{
    const auto in = Sine(1000.0, 4.0);
    const eval::PhonePathConfig config;
    const auto out = eval::PhonePath(in, kRate, 11, config);
    ASSERT_EQ(out.size(), in.size());
    int atPeak = 0;
    float loudest = 0.0f;
    for (float sample : out) {
        // The comparison adds 1 for each sample at the ceiling; the factor just under 1 absorbs
        // float rounding.
        atPeak += std::abs(sample) >= eval::kClippedPeak * 0.9999f;
        loudest = std::max(loudest, std::abs(sample));
    }
    // Equality checks two things: no sample goes past the ceiling, and at least one reaches it, so
    // clipping did take place.
    EXPECT_FLOAT_EQ(loudest, eval::kClippedPeak);
    const double clipped = static_cast<double>(atPeak) / static_cast<double>(out.size());
    EXPECT_GT(clipped, 0.5 * config.clippedShare);
    EXPECT_LT(clipped, 2.0 * config.clippedShare);
    // The automatic gain: the loudness of one stretch differs from another's.
    const std::size_t second = static_cast<std::size_t>(kRate);
    // The reference is half a second starting at 0.1 s. Later half-second windows from 1 s on are
    // compared with it, and since the input tone is constant, a difference in level comes from the
    // phone path.
    const double first = eval::Power(std::span<const float>(out).subspan(second / 10, second / 2));
    double mostDifferent = 0.0;
    for (std::size_t at = second; at + second / 2 < out.size(); at += second / 2)
        mostDifferent = std::max(mostDifferent,
            std::abs(10.0 * std::log10(eval::Power(std::span<const float>(out).subspan(at, second / 2)) / first)));
    EXPECT_GT(mostDifferent, 1.0);
}

TEST(Degradations, AnotherSoundIsMixedInAtTheAskedRatio)
{
    const auto signal = Sine(440.0, 1.0);
    const auto other = Sine(1300.0, 0.3); // shorter: looped under the whole signal
    for (double snr : { 10.0, 0.0, -5.0 }) {
        const auto mixed = eval::MixAt(signal, other, snr);
        ASSERT_EQ(mixed.size(), signal.size());
        // A loud mix is scaled down as a whole to stay in range: the signal's share is found by
        // projection, and what is left is the other sound.
        double dot = 0.0, norm = 0.0;
        // Least squares gives the factor by which the signal appears in the mix. It works because
        // tones of 440 and 1300 Hz are almost uncorrelated, so the other sound adds next to
        // nothing to dot.
        for (std::size_t n = 0; n < signal.size(); ++n) {
            dot += static_cast<double>(mixed[n]) * signal[n];
            norm += static_cast<double>(signal[n]) * signal[n];
        }
        const double share = dot / norm;
        std::vector<float> rest(mixed.size());
        for (std::size_t n = 0; n < rest.size(); ++n)
            rest[n] = static_cast<float>(mixed[n] - share * signal[n]);
        // Scaling the whole mix cancels out: halved, share is 0.5, and both powers shrink to a
        // quarter, which leaves their ratio as it was.
        const double measured = 10.0 * std::log10(share * share * eval::Power(signal) / eval::Power(rest));
        EXPECT_NEAR(measured, snr, 0.3) << snr;
        // ASSERT stops at the first sample out of range instead of reporting thousands.
        for (float sample : mixed)
            ASSERT_LE(std::abs(sample), 1.0f);
    }
}
