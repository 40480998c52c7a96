#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <string>

namespace platform {

struct WavFormat {
    int sampleRate { 0 }; // Hz
    int channels { 0 };
    std::int64_t frames { 0 };
    std::int64_t dataOffset { 0 }; // bytes from the start of the stream
};

// Reads 16-bit PCM WAV (mono or stereo, 8 to 192 kHz) from a seekable
// stream, a stretch at a time, so a film-length file is never held whole.
class WavStreamReader {
public:
    static constexpr int minRate = 8000; // Hz
    static constexpr int maxRate = 192000; // Hz

    // Reads the header. Throws std::runtime_error that starts with `origin`
    // (a path, a URL) and says what is wrong.
    WavStreamReader(std::unique_ptr<std::istream> in, std::string origin);

    const WavFormat& format() const { return m_format; }

    // Frames from `firstFrame` on, channels averaged, nominal range -1..1.
    // Returns how many were read: fewer at the end of the data. Throws
    // std::runtime_error when the stream fails.
    std::size_t ReadMono(std::int64_t firstFrame, std::span<float> out);

private:
    void ReadHeader();
    [[noreturn]] void Fail(const std::string& what) const;

    std::unique_ptr<std::istream> m_in;
    std::string m_origin;
    WavFormat m_format;
};

} // namespace platform
