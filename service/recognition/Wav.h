#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace service::recognition {

struct WavAudio {
    int sampleRate { 0 }; // Hz
    int channels { 0 }; // as stored in the file
    std::vector<float> samples; // mono (channels averaged), nominal range -1..1
};

// A 16-bit PCM WAV checked but not decoded: its samples are read a stretch at a time, so a long
// file never has to be held whole as floats at its own rate.
struct WavPcm {
    int sampleRate { 0 }; // Hz
    int channels { 0 };
    std::span<const std::uint8_t> data; // whole frames of interleaved little-endian samples

    std::size_t frameCount() const { return data.size() / (2 * static_cast<std::size_t>(channels)); }
    // Frames [first, first + mono.size()) as mono (channels averaged), nominal range -1..1; the
    // same values DecodeWav gives.
    void ReadMono(std::size_t first, std::span<float> mono) const;
};

struct WavLimits {
    int minRate { 8000 }; // Hz
    int maxRate { 192000 }; // Hz
    int maxChannels { 2 };
    double maxSeconds { 0.0 }; // 0: no cap
};

// Reads a 16-bit PCM WAV (RIFF, "fmt " and "data" chunks, other chunks skipped). Anything else, or
// anything outside the limits, throws BadAudio with a text that says what was wrong.
WavAudio DecodeWav(std::span<const std::uint8_t> bytes, const WavLimits& limits);
// The same checks, without decoding; the view points into `bytes`.
WavPcm ParseWav(std::span<const std::uint8_t> bytes, const WavLimits& limits);

// Writes mono float samples as a 16-bit PCM WAV with the 44-byte header. Each sample is clamped
// to -1..1, scaled by 32767 and truncated toward zero, as the app's own recorder writes them.
std::vector<std::uint8_t> EncodeWav(std::span<const float> samples, int sampleRate);

} // namespace service::recognition
