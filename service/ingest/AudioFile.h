#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace service::ingest {

// What the decoder found in a file, before any conversion.
struct AudioFileInfo {
    std::string format; // "WAV", "FLAC", "OGG", "MPEG"...
    std::string encoding; // "16-bit PCM", "Vorbis", "MPEG layer III"...
    int sampleRate { 0 };
    int channels { 0 };
    std::int64_t frames { 0 }; // as the file announces them; a compressed stream may say more or fewer
};

struct DecodedAudio {
    AudioFileInfo info;
    int sampleRate { 0 }; // of `samples`
    std::vector<float> samples; // mono: the channels averaged, nominal range -1..1
};

// Share of the file read so far, from 0 to 1.
using DecodeProgress = std::function<void(double done)>;

// Reads any audio file libsndfile knows (WAV in any common sample format,
// AIFF, FLAC, Ogg Vorbis, Opus, MP3...), mixes it down to mono and converts it
// to `targetRate` with libsamplerate, block by block, so a long film never sits
// in memory at its original rate. A file that is not audio, or holds none,
// throws recognition::BadAudio with a text that names the file and the reason.
DecodedAudio DecodeAudioFile(
    const std::filesystem::path& file, int targetRate, const DecodeProgress& progress);

} // namespace service::ingest
