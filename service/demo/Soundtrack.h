#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace service::demo {

// A demo media's soundtrack: synthetic music, distinct per seed (tempo, key, tuning, melody,
// chords, bass and noise-like percussion all drawn from it), endless from time 0.
//
// Sample n at rate r is the sound at time n / r, computed from the seed and that time alone, so
// a stretch is the same samples however the rendering is cut into pieces.
class Soundtrack {
public:
    explicit Soundtrack(std::uint64_t seed);

    // The samples n with round(from * rate) <= n < round((from + seconds) * rate).
    std::vector<float> Render(double fromSeconds, double seconds, int sampleRate) const;
    // out.size() samples from sample firstSample on.
    void RenderSamples(std::int64_t firstSample, std::span<float> out, int sampleRate) const;

    std::uint64_t seed() const { return seed_; }

private:
    std::uint64_t seed_ { 0 };
};

// A stable seed for a media guid, so every part of the service renders the same soundtrack.
std::uint64_t SoundtrackSeed(std::string_view mediaGuid);

// Pink (1/f) noise with the given RMS level, reproducible from its seed.
std::vector<float> PinkNoise(std::size_t count, double rms, std::uint64_t seed);

// signal plus pink noise whose power is snrDb below the signal's power over the same samples,
// scaled down as a whole when the sum would clip. A silent signal comes back unchanged.
std::vector<float> MixPinkNoise(std::span<const float> signal, double snrDb, std::uint64_t seed);

} // namespace service::demo
