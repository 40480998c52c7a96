/*
 * Turns 16-bit PCM WAV bytes into mono floats, and mono floats back into such bytes. ParseWav
 * walks the chunks, checks the format against the limits and returns a view into the caller's
 * bytes; DecodeWav then runs one ReadMono over that whole view, so both ways of reading share
 * their checks and scaling. The view owns nothing, so the bytes must outlive the WavPcm. The byte
 * readers test no bounds: their callers establish the length first.
 */
#include "service/recognition/Wav.h"

#include "service/recognition/Errors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace service::recognition {
namespace {

constexpr std::size_t kRiffHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kPcmFormatBytes = 16;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kBitsPerSample = 16;
// Decoding divides by 32768, so -32768 gives exactly -1 and 32767 just under 1. Encoding
// multiplies by 32767 instead, because +1 times 32768 would not fit a signed 16-bit sample.
constexpr float kDecodeScale = 1.0f / 32768.0f;
constexpr float kEncodeScale = 32767.0f;

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8)
        | (static_cast<std::uint32_t>(bytes[at + 2]) << 16)
        | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

bool TagIs(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag)
{
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

struct Format {
    int channels { 0 };
    int sampleRate { 0 };
    int blockAlign { 0 };
};

// Needs the first 16 bytes of the chunk and ignores whatever follows them. It checks that the
// fields agree with each other; whether the rate and channel count are acceptable is left to
// CheckFormatLimits.
Format ReadFormat(std::span<const std::uint8_t> body)
{
    if (body.size() < kPcmFormatBytes)
        throw BadAudio("WAV format chunk is too short");
    const std::uint16_t formatTag = ReadU16(body, 0);
    if (formatTag != kFormatPcm && formatTag != kFormatExtensible)
        throw BadAudio("WAV audio is not PCM (format " + std::to_string(formatTag) + ")");
    Format format;
    format.channels = ReadU16(body, 2);
    // A rate of 2^31 or more would turn negative as an int; capped at 2^30 it stays positive.
    format.sampleRate = static_cast<int>(std::min<std::uint32_t>(ReadU32(body, 4), 1u << 30));
    format.blockAlign = ReadU16(body, 12);
    const int bits = ReadU16(body, 14);
    if (bits != kBitsPerSample)
        throw BadAudio("WAV audio has " + std::to_string(bits) + " bits per sample, 16 are required");
    if (format.channels < 1)
        throw BadAudio("WAV audio has no channels");
    // A stereo frame must be 4 bytes. ReadMono and frameCount step by channels * 2 and never see
    // blockAlign, so the two have to agree.
    if (format.blockAlign != format.channels * 2)
        throw BadAudio("WAV block align " + std::to_string(format.blockAlign) + " does not match "
            + std::to_string(format.channels) + " channels of 16 bits");
    return format;
}

void CheckFormatLimits(const Format& format, const WavLimits& limits)
{
    if (format.sampleRate < limits.minRate || format.sampleRate > limits.maxRate)
        throw BadAudio("WAV sample rate " + std::to_string(format.sampleRate) + " Hz is outside "
            + std::to_string(limits.minRate) + ".." + std::to_string(limits.maxRate) + " Hz");
    if (format.channels > limits.maxChannels)
        throw BadAudio("WAV audio has " + std::to_string(format.channels) + " channels, at most "
            + std::to_string(limits.maxChannels) + " are accepted");
}

void CheckLength(const Format& format, std::size_t frames, const WavLimits& limits)
{
    // Compared in frames, so one frame too many is enough: 10 seconds at 8000 Hz admits 80000
    // frames and refuses 80001.
    if (limits.maxSeconds > 0.0 && static_cast<double>(frames) > limits.maxSeconds * format.sampleRate)
        throw BadAudio(
            "WAV audio is longer than " + std::to_string(static_cast<int>(limits.maxSeconds)) + " seconds");
}

std::int16_t Sample(const std::uint8_t* at)
{
    std::int16_t value;
    // Copied rather than read through a cast pointer, since the sample may lie at an odd address.
    std::memcpy(&value, at, sizeof value); // WAV is little-endian, as every platform we run on
    return value;
}

} // namespace

// The caller keeps first + mono.size() within frameCount(); the span's size alone decides how many
// frames are read.
void WavPcm::ReadMono(std::size_t first, std::span<float> mono) const
{
    const auto width = static_cast<std::size_t>(channels);
    const std::uint8_t* frame = data.data() + first * width * 2;
    // Mono and stereo, what files and microphones give, have loops of their own that vectorise.
    if (channels == 1) {
        for (std::size_t n = 0; n < mono.size(); ++n)
            mono[n] = static_cast<float>(Sample(frame + 2 * n)) * kDecodeScale;
    } else if (channels == 2) {
        // The averaging is folded into the scale, so each frame costs one multiplication. Samples
        // 16384 and 0 sum to 16384, and 16384 / 65536 gives 0.25. The sum is taken as int and
        // cannot overflow.
        const float scale = kDecodeScale / 2.0f;
        for (std::size_t n = 0; n < mono.size(); ++n)
            mono[n] = static_cast<float>(Sample(frame + 4 * n) + Sample(frame + 4 * n + 2)) * scale;
    } else {
        const float scale = kDecodeScale / static_cast<float>(channels);
        for (std::size_t n = 0; n < mono.size(); ++n) {
            // Even 65535 channels, the most the header can state, at 32768 each stay within an
            // int.
            int sum = 0;
            for (std::size_t channel = 0; channel < width; ++channel)
                sum += Sample(frame + (n * width + channel) * 2);
            mono[n] = static_cast<float>(sum) * scale;
        }
    }
}

WavAudio DecodeWav(std::span<const std::uint8_t> bytes, const WavLimits& limits)
{
    const WavPcm pcm = ParseWav(bytes, limits);
    WavAudio audio;
    audio.sampleRate = pcm.sampleRate;
    audio.channels = pcm.channels;
    audio.samples.resize(pcm.frameCount());
    pcm.ReadMono(0, audio.samples);
    return audio;
}

WavPcm ParseWav(std::span<const std::uint8_t> bytes, const WavLimits& limits)
{
    if (bytes.size() < kRiffHeaderBytes || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE"))
        throw BadAudio("Audio chunk is not a RIFF WAVE file");
    // Writers that stream leave the RIFF length at 0 or at its maximum, so it only narrows the
    // walk when it is smaller than what arrived.
    const std::size_t riffEnd = std::min<std::size_t>(bytes.size(), std::size_t { ReadU32(bytes, 4) } + 8);

    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::size_t at = kRiffHeaderBytes;
    // Stops at the first data chunk, so the format chunk has to come before it. A tail too short
    // for a chunk header is ignored.
    while (at + kChunkHeaderBytes <= riffEnd && !haveData) {
        const std::size_t size = ReadU32(bytes, at + 4);
        const std::size_t bodyStart = at + kChunkHeaderBytes;
        // The loop condition guarantees bodyStart <= riffEnd, so the subtraction cannot wrap, and
        // the subspan below stays inside the input.
        if (size > riffEnd - bodyStart)
            throw BadAudio(std::string("WAV chunk \"")
                + std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4)
                + "\" runs past the end of the file");
        const auto body = bytes.subspan(bodyStart, size);
        if (TagIs(bytes, at, "fmt "))
            format = ReadFormat(body);
        else if (TagIs(bytes, at, "data")) {
            data = body;
            haveData = true;
        }
        // A 5-byte chunk at 12 has its body at 20 and the next header at 26. If the last chunk's
        // padding byte is absent, this lands one past the end and the loop simply finishes.
        at = bodyStart + size + (size & 1); // chunks are padded to an even length
    }
    if (!format)
        throw BadAudio("WAV file has no format chunk before its data");
    if (!haveData)
        throw BadAudio("WAV file has no data chunk");
    CheckFormatLimits(*format, limits);
    // ReadFormat has made blockAlign at least 2, so this never divides by zero. An empty data
    // chunk passes and yields zero frames.
    if (data.size() % static_cast<std::size_t>(format->blockAlign) != 0)
        throw BadAudio("WAV data length is not a whole number of sample frames");
    CheckLength(*format, data.size() / static_cast<std::size_t>(format->blockAlign), limits);
    return { format->sampleRate, format->channels, data };
}

std::vector<std::uint8_t> EncodeWav(std::span<const float> samples, int sampleRate)
{
    constexpr std::uint16_t channels = 1;
    constexpr std::uint16_t blockAlign = channels * 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * blockAlign);
    std::vector<std::uint8_t> out;
    // The header is 12 bytes of RIFF, 8 + 16 of format and 8 of data header. The RIFF length
    // leaves out its own first 8 bytes: 100 samples make 200 data bytes, a RIFF length of 236 and
    // 244 bytes in all.
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, kPcmFormatBytes);
    PutU16(out, kFormatPcm);
    PutU16(out, channels);
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    PutU32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, kBitsPerSample);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float sample : samples) {
        // NaN would pass through clamp unchanged, and converting it to an integer is undefined, so
        // it becomes silence.
        const float clamped = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
        // Goes through the signed type first, since converting a negative float straight to
        // unsigned is undefined. 0.5 gives 16383.5 and is stored as 16383; -1 is stored as -32767.
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(clamped * kEncodeScale)));
    }
    return out;
}

} // namespace service::recognition
