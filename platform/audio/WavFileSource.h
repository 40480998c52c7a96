#pragma once

#include "platform/audio/PcmSource.h"
#include "platform/audio/WavStreamReader.h"

#include <filesystem>

namespace platform {

// A 16-bit PCM WAV file on disk, read as it plays.
class WavFileSource final : public PcmSource {
public:
    // Throws std::runtime_error naming the file when it cannot be opened or
    // is not a WAV file this reads.
    explicit WavFileSource(const std::filesystem::path& path);

    int sampleRate() const override { return m_reader.format().sampleRate; }
    std::optional<std::int64_t> frameCount() const override { return m_reader.format().frames; }
    bool Read(std::int64_t first, std::span<float> out) override;

private:
    WavStreamReader m_reader;
};

} // namespace platform
