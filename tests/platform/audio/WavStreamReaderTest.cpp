/*
 * Builds WAV files in memory and checks how the reader turns them into mono floats, or refuses
 * them. The bytes come from WavBytes, go through a string stream into the reader, and come back as
 * a format and as samples read by frame offset. The constructor does the header checks, so the
 * refusal cases need no read at all.
 */
#include "platform/audio/WavStreamReader.h"

#include "platform/audio/WavFixture.h"

#include <gtest/gtest.h>

#include <sstream>

using platform::WavStreamReader;
using testing_audio::WavBytes;
using testing_audio::WavShape;

namespace {

WavStreamReader Reader(const std::string& bytes)
{
    return WavStreamReader(std::make_unique<std::istringstream>(bytes), "test.wav");
}

} // namespace

TEST(WavStreamReader, ReadsMonoFramesFromAnyOffset)
{
    // Samples are divided by 32768: 16384 gives 0.5 and -32768 gives exactly -1, while 32767 stays
    // just below 1.
    auto reader = Reader(WavBytes({ 0, 16384, -16384, 32767, -32768 }, { .rate = 22050 }));
    EXPECT_EQ(reader.format().sampleRate, 22050);
    EXPECT_EQ(reader.format().channels, 1);
    EXPECT_EQ(reader.format().frames, 5);

    std::vector<float> out(4, 9.0f);
    EXPECT_EQ(reader.ReadMono(1, out), 4u);
    EXPECT_EQ(out, (std::vector<float> { 0.5f, -0.5f, 32767.0f / 32768.0f, -1.0f }));
    EXPECT_EQ(reader.ReadMono(3, out), 2u); // only two frames left
    EXPECT_EQ(reader.ReadMono(5, out), 0u);
}

TEST(WavStreamReader, AveragesStereoSkipsOtherChunksAndTrustsTheBytesOverAStreamedSize)
{
    // Left and right alternate, and each pair is averaged: (16384 + 0) / 2 = 8192, which is 0.25.
    const std::vector<std::int16_t> stereo { 16384, 0, -16384, -16384, 8192, 24576 };
    // With the size absent, zero or the 32-bit maximum, the 12 data bytes at 4 bytes a frame must
    // still give 3 frames.
    for (std::optional<std::uint32_t> declared : { std::optional<std::uint32_t> {},
             std::optional<std::uint32_t> { 0 }, std::optional<std::uint32_t> { 0xFFFFFFFF } }) {
        auto reader = Reader(WavBytes(
            stereo, { .rate = 48000, .channels = 2, .extraChunk = true, .declaredDataBytes = declared }));
        ASSERT_EQ(reader.format().frames, 3);
        std::vector<float> out(3);
        reader.ReadMono(0, out);
        EXPECT_EQ(out, (std::vector<float> { 0.25f, -0.5f, 0.5f }));
    }
}

TEST(WavStreamReader, RejectsWhatItCannotPlayWithAReason)
{
    struct Case {
        std::string bytes;
        std::string reason;
    };
    const std::vector<std::int16_t> some { 1, 2, 3, 4 };
    const std::string good = WavBytes(some);
    // The cuts follow the layout of WavBytes: 12 bytes up to and including "WAVE", then 24 for the
    // "fmt " chunk, so 36 bytes end just before "data".
    const std::vector<Case> cases {
        { "", "too short to be a WAV file" },
        { "RIFX" + good.substr(4), "not a WAV file" },
        { WavBytes(some, { .bits = 8 }), "8-bit samples" },
        { WavBytes(some, { .formatTag = 3 }), "is not PCM" },
        { WavBytes(some, { .channels = 3 }), "3 channels" },
        { WavBytes(some, { .rate = 4000 }), "4000 Hz" },
        { good.substr(0, 36), "no \"data\" chunk" },
        { good.substr(0, 12), "no \"fmt \" chunk" },
    };
    for (const auto& c : cases) {
        try {
            Reader(c.bytes);
            ADD_FAILURE() << "accepted a file that should say: " << c.reason;
        } catch (const std::runtime_error& error) {
            const std::string text = error.what();
            // Searching backwards from position 0 can only match at the start, so this requires
            // the source name as a prefix.
            EXPECT_EQ(text.rfind("test.wav: ", 0), 0u) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        }
    }
}
