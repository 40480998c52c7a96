#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace quorin::Audio {

// Writes an audio clip as a 16-bit PCM WAV file with the 44-byte header the
// recognition service reads, then calls back. The file appears under its
// name only once it is complete: it is written beside it under a temporary
// name and renamed, so a failed write never leaves a half file that could be
// uploaded.
class SavWav {
public:
    SavWav() = delete;

    static constexpr int HEADER_SIZE = 44;

    // What the sample converter is handed.
    struct ClipData {
        std::int32_t samples { 0 }; // sample frames
        std::int32_t channels { 0 };
        std::vector<float> samplesData; // interleaved, samples x channels values
        std::int32_t frequency { 0 }; // Hz
    };

    // Appends ".wav" unless `filename` ends with it in any letter case,
    // creates the folder when missing, writes the file (replacing any old
    // one) and then invokes OnCompleted when it is set. Throws
    // std::runtime_error naming the file and the reason when it cannot be
    // written; OnCompleted is not invoked then.
    static void Save(
        std::string filename, const platform::AudioClip& clip, const std::function<void()>& OnCompleted);

    // The name Save writes to.
    static std::filesystem::path WavFileName(std::string filename);

    // Creates (or truncates) the file and writes HEADER_SIZE zero bytes.
    static std::ofstream CreateEmpty(const std::filesystem::path& filepath);
    // Converts the floats to 16-bit little-endian integers, appended to
    // `buffer`: each value clamped to -1..1, multiplied by 32767 and
    // truncated toward zero.
    static void ConvertAndWrite(std::vector<std::uint8_t>& buffer, const ClipData& clipData);
    // Seeks to the start and writes the header, taking the RIFF length from
    // the file's current length.
    static void WriteHeader(std::ostream& file, const platform::AudioClip& clip);

    static ClipData ReadClipData(const platform::AudioClip& clip);
};

} // namespace quorin::Audio
