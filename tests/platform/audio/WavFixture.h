#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace testing_audio {

inline void PutLe(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

struct WavShape {
    int rate { 44100 };
    int channels { 1 };
    int bits { 16 };
    int formatTag { 1 };
    // A chunk the reader must skip, placed between "fmt " and "data".
    bool extraChunk { false };
    // What the data chunk claims to hold; the real size when absent.
    std::optional<std::uint32_t> declaredDataBytes;
};

// A WAV file's bytes written by hand, independently of the code under test.
inline std::string WavBytes(const std::vector<std::int16_t>& interleaved, WavShape shape = {})
{
    std::string body;
    body += "WAVE";
    body += "fmt ";
    PutLe(body, 16, 4);
    PutLe(body, static_cast<std::uint32_t>(shape.formatTag), 2);
    PutLe(body, static_cast<std::uint32_t>(shape.channels), 2);
    PutLe(body, static_cast<std::uint32_t>(shape.rate), 4);
    PutLe(body, static_cast<std::uint32_t>(shape.rate * shape.channels * shape.bits / 8), 4);
    PutLe(body, static_cast<std::uint32_t>(shape.channels * shape.bits / 8), 2);
    PutLe(body, static_cast<std::uint32_t>(shape.bits), 2);
    if (shape.extraChunk) {
        body += "LIST";
        PutLe(body, 5, 4);
        body += "hello";
        body += '\0'; // pad byte of an odd-sized chunk
    }
    body += "data";
    const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    PutLe(body, shape.declaredDataBytes.value_or(dataBytes), 4);
    for (std::int16_t sample : interleaved)
        PutLe(body, static_cast<std::uint16_t>(sample), 2);
    std::string file = "RIFF";
    PutLe(file, static_cast<std::uint32_t>(body.size()), 4);
    return file + body;
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sample n of a test tone: distinct at every frame, so an offset of even one
// frame shows.
inline std::int16_t Ramp(std::int64_t n)
{
    return static_cast<std::int16_t>((n * 7) % 30000 - 15000);
}

inline std::vector<std::int16_t> RampSamples(std::int64_t count)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    for (std::int64_t n = 0; n < count; ++n)
        samples[static_cast<std::size_t>(n)] = Ramp(n);
    return samples;
}

inline std::vector<std::int16_t> Sine(
    double hz, int rate, double seconds, double amplitude = 0.5, int channels = 1)
{
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<std::int16_t> samples;
    samples.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t n = 0; n < frames; ++n) {
        const double value = amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(n) / rate);
        for (int c = 0; c < channels; ++c)
            samples.push_back(static_cast<std::int16_t>(std::lround(value * 32767)));
    }
    return samples;
}

} // namespace testing_audio
