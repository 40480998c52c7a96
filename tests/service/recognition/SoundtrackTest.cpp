#include "service/demo/Soundtrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

using namespace service::demo;

namespace {

double Rms(const std::vector<float>& samples)
{
    double power = 0.0;
    for (float s : samples)
        power += static_cast<double>(s) * s;
    return std::sqrt(power / static_cast<double>(samples.size()));
}

} // namespace

TEST(Soundtrack, AStretchIsTheSameSamplesHoweverItIsCut)
{
    const Soundtrack track(42);
    const auto whole = track.Render(12.0, 3.0, 44100);
    ASSERT_EQ(whole.size(), 3u * 44100u);
    std::vector<float> pieces;
    for (const auto& [from, seconds] :
        std::vector<std::pair<double, double>> { { 12.0, 0.7 }, { 12.7, 1.3 }, { 14.0, 1.0 } }) {
        const auto piece = track.Render(from, seconds, 44100);
        pieces.insert(pieces.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(pieces, whole);
    EXPECT_GT(Rms(whole), 0.03);
}

TEST(Soundtrack, SeedsGiveDifferentMusicAndTheSameSeedTheSameMusic)
{
    const auto a = Soundtrack(1).Render(30.0, 2.0, 11025);
    const auto again = Soundtrack(1).Render(30.0, 2.0, 11025);
    const auto b = Soundtrack(2).Render(30.0, 2.0, 11025);
    EXPECT_EQ(a, again);
    const double dot = std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
    EXPECT_LT(std::abs(dot) / (Rms(a) * Rms(b) * static_cast<double>(a.size())), 0.2);
    EXPECT_NE(SoundtrackSeed("film-1"), SoundtrackSeed("film-2"));
}

TEST(Soundtrack, PinkNoiseIsMixedAtTheAskedRatio)
{
    const auto music = Soundtrack(7).Render(5.0, 4.0, 11025);
    for (double snr : { 10.0, 0.0, -5.0 }) {
        const auto mixed = MixPinkNoise(music, snr, 99);
        std::vector<float> noise(mixed.size());
        // Mixing may scale the whole sum down to avoid clipping; undo that with the music's gain.
        const double gain = std::inner_product(mixed.begin(), mixed.end(), music.begin(), 0.0)
            / std::inner_product(music.begin(), music.end(), music.begin(), 0.0);
        for (std::size_t i = 0; i < mixed.size(); ++i)
            noise[i] = static_cast<float>(mixed[i] / gain - music[i]);
        const double measured = 20.0 * std::log10(Rms(music) / Rms(noise));
        EXPECT_NEAR(measured, snr, 0.5) << snr;
        for (float s : mixed)
            ASSERT_LE(std::abs(s), 1.0f);
    }
    EXPECT_EQ(MixPinkNoise(music, 0.0, 5), MixPinkNoise(music, 0.0, 5));
    EXPECT_NE(MixPinkNoise(music, 0.0, 5), MixPinkNoise(music, 0.0, 6));
}

TEST(Soundtrack, PinkNoiseFallsByThreeDecibelsPerOctave)
{
    // Power in two octave bands measured with first differences: white noise would double per
    // octave, pink noise stays level, so the ratio of the differenced powers tells them apart.
    const auto noise = PinkNoise(1 << 16, 0.1, 3);
    EXPECT_NEAR(Rms(noise), 0.1, 1e-6);
    double power = 0.0, diffPower = 0.0;
    for (std::size_t i = 1; i < noise.size(); ++i) {
        power += static_cast<double>(noise[i]) * noise[i];
        const double d = noise[i] - noise[i - 1];
        diffPower += d * d;
    }
    // For white noise diffPower / power is 2; for 1/f noise it is far smaller.
    EXPECT_LT(diffPower / power, 0.5);
}
