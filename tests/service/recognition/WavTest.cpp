/*
 * Checks the WAV encoder and decoder on images built in memory. Most tests start from EncodeWav
 * output, a 44-byte header followed by 16-bit mono samples, and patch header fields by byte offset
 * to get stereo, damaged or unsupported variants. DecodeWav must then give averaged samples or
 * throw BadAudio. ParseWav with ReadMono is held to the same samples as DecodeWav.
 */
#include "service/recognition/Wav.h"
#include "service/recognition/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace service::recognition;

namespace {

// Reads little-endian; four bytes must exist from `at`. The top byte is widened to unsigned first,
// since as a promoted int a value of 0x80 or more would shift into the sign bit.
std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16)
        | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

const WavLimits kChunkLimits { 8000, 192000, 2, 60.0 };

} // namespace

TEST(Wav, EncodesTheRecorderLayoutWithTruncatingConversion)
{
    // Scaling by 32767 gives 0x7FFF and 0x8001, stored low byte first. The file takes 44 + 2 * 2 =
    // 48 bytes, and the RIFF size leaves out the first 8, so 40.
    const std::vector<float> samples { 1.0f, -1.0f };
    const auto bytes = EncodeWav(samples, 44100);
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(U32At(bytes, 4), 40u);
    EXPECT_EQ(U32At(bytes, 28), 88200u);
    EXPECT_EQ(bytes[32], 2);
    EXPECT_EQ(U32At(bytes, 40), 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 44, bytes.end()),
        (std::vector<std::uint8_t> { 0xFF, 0x7F, 0x01, 0x80 }));
}

TEST(Wav, DecodesWhatItEncodes)
{
    const std::vector<float> samples { 0.0f, 0.25f, -0.5f, 0.999f, -1.0f };
    const auto audio = DecodeWav(EncodeWav(samples, 22050), kChunkLimits);
    EXPECT_EQ(audio.sampleRate, 22050);
    EXPECT_EQ(audio.channels, 1);
    ASSERT_EQ(audio.samples.size(), samples.size());
    // Encoding scales by 32767 and decoding divides by 32768, so -1.0 returns as about -0.99997.
    // The tolerance is roughly two 16-bit steps.
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(audio.samples[i], samples[i], 1.0 / 16000.0) << i;
}

TEST(Wav, AveragesStereoAndSkipsUnknownChunks)
{
    // A stereo file with a LIST chunk between "fmt " and "data", as editors write them.
    auto bytes = EncodeWav(std::vector<float>(4, 0.0f), 8000);
    // Four mono samples fill 8 data bytes, which the patched header presents as two stereo frames
    // of 4 bytes.
    PutU16(bytes, 22, 2);
    PutU32(bytes, 28, 8000 * 4);
    PutU16(bytes, 32, 4);
    // The chunk declares 3 bytes but takes 4, as RIFF pads odd chunks to an even length; a reader
    // that ignored the pad would look for "data" one byte early.
    const std::vector<std::uint8_t> list { 'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0 };
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    const std::size_t data = 36 + list.size() + 8;
    PutU16(bytes, data + 0, 16384); // left  0.5
    PutU16(bytes, data + 2, 0); //     right 0
    PutU16(bytes, data + 4, static_cast<std::uint16_t>(-16384));
    PutU16(bytes, data + 6, static_cast<std::uint16_t>(-16384));
    PutU32(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8));
    const auto audio = DecodeWav(bytes, kChunkLimits);
    EXPECT_EQ(audio.channels, 2);
    ASSERT_EQ(audio.samples.size(), 2u);
    // The mean of 16384 and 0 is 8192, and 8192 / 32768 = 0.25.
    EXPECT_FLOAT_EQ(audio.samples[0], 0.25f);
    EXPECT_FLOAT_EQ(audio.samples[1], -0.5f);
}

TEST(Wav, RefusesWhatIsNotA16BitPcmWavWithinLimits)
{
    const auto good = EncodeWav(std::vector<float>(800, 0.1f), 8000);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* expected;
    };
    std::vector<Case> cases;
    cases.push_back({ "empty", {}, "not a RIFF WAVE" });
    cases.push_back({ "text", std::vector<std::uint8_t>(100, 'x'), "not a RIFF WAVE" });
    auto notWave = good;
    // "RIFF" stays in place, so the form type alone causes the refusal.
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    cases.push_back({ "AVI", notWave, "not a RIFF WAVE" });
    auto floatFormat = good;
    PutU16(floatFormat, 20, 3);
    cases.push_back({ "float", floatFormat, "not PCM" });
    auto eightBit = good;
    PutU16(eightBit, 34, 8);
    cases.push_back({ "8 bit", eightBit, "8 bits per sample" });
    auto rate = good;
    PutU32(rate, 24, 4000);
    cases.push_back({ "rate", rate, "4000 Hz is outside" });
    auto channels = good;
    PutU16(channels, 22, 6);
    // Frame size follows the channel count, 6 * 2 = 12, so that the count is what gets refused.
    PutU16(channels, 32, 12);
    cases.push_back({ "channels", channels, "6 channels" });
    auto truncated = good;
    // The header still declares 1600 data bytes, but only 156 remain after it.
    truncated.resize(200);
    cases.push_back({ "truncated", truncated, "runs past the end" });
    auto noData = good;
    std::memcpy(noData.data() + 36, "junk", 4);
    cases.push_back({ "no data", noData, "no data chunk" });
    auto oddData = good;
    PutU32(oddData, 40, 3);
    cases.push_back({ "odd data", oddData, "whole number of sample frames" });
    cases.push_back(
        { "too long", EncodeWav(std::vector<float>(8000 * 61, 0.0f), 8000), "longer than 60 seconds" });

    // ADD_FAILURE does not leave the loop, so one accepted case does not hide the others.
    for (const Case& c : cases) {
        try {
            DecodeWav(c.bytes, kChunkLimits);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const BadAudio& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

TEST(Wav, ReadsAnyStretchOfFramesAsTheWholeDecodeDoes)
{
    for (int channels : { 1, 2, 3 }) {
        // Interleaved samples written as a mono file, then the header made to say `channels`.
        std::vector<float> interleaved(static_cast<std::size_t>(channels) * 1000);
        // Every seventh sample keeps its full height. As 7 shares no factor with 2 or 3, these
        // peaks fall on each channel in turn.
        for (std::size_t n = 0; n < interleaved.size(); ++n)
            interleaved[n]
                = static_cast<float>(std::sin(0.37 * static_cast<double>(n)) * (n % 7 == 0 ? 1.0 : 0.6));
        auto bytes = EncodeWav(interleaved, 8000);
        PutU16(bytes, 22, static_cast<std::uint16_t>(channels));
        PutU32(bytes, 28, static_cast<std::uint32_t>(8000 * 2 * channels));
        PutU16(bytes, 32, static_cast<std::uint16_t>(2 * channels));
        // kChunkLimits stops at two channels, and this loop goes up to three.
        const WavLimits limits { 8000, 192000, 3, 60.0 };
        const auto audio = DecodeWav(bytes, limits);
        ASSERT_EQ(audio.samples.size(), 1000u) << channels;
        // Channels are averaged: the first frame's from its own samples.
        float first = 0.0f;
        for (int c = 0; c < channels; ++c)
            first += static_cast<float>(
                static_cast<std::int16_t>(interleaved[static_cast<std::size_t>(c)] * 32767.0f));
        EXPECT_NEAR(audio.samples[0], first / 32768.0f / static_cast<float>(channels), 1e-6) << channels;

        const WavPcm pcm = ParseWav(bytes, limits);
        EXPECT_EQ(pcm.channels, channels);
        ASSERT_EQ(pcm.frameCount(), 1000u);
        std::vector<float> stretch(333);
        pcm.ReadMono(555, stretch);
        // Compared without tolerance, so ReadMono and DecodeWav must arrive at equal floats for
        // frames 555 to 887.
        EXPECT_EQ(stretch, std::vector<float>(audio.samples.begin() + 555, audio.samples.begin() + 888))
            << channels;
    }
}
