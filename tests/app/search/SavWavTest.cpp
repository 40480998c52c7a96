/*
 * Checks the WAV writer down to the byte: header, 16-bit sample conversion, file naming, and what
 * is left on disk when a save fails. Tests build small clips with Clip, save them into a temporary
 * folder and look at the resulting files. The fixture's callback counts finished saves in
 * `completions`, which is how a test tells a completed save from a failed one.
 */
#include "app/search/SavWav.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>

using quorin::Audio::SavWav;
using testing_support::ReadFile;
using testing_support::TempFolder;

namespace {

// Values are interleaved by channel, and the frame count is their number divided by the channels:
// four values in stereo make two frames. Pass a multiple of the channel count, as the integer
// division drops any remainder.
platform::AudioClip Clip(const std::vector<float>& values, int channels = 1, int frequency = 44100)
{
    platform::AudioClip clip("chunk", static_cast<int>(values.size()) / channels, channels, frequency);
    clip.SetData(values, 0);
    return clip;
}

// Builds the string byte by byte because the expected data contains zeros, at which a plain string
// literal would be cut off.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

class SavWavTest : public ::testing::Test {
protected:
    TempFolder folder;
    int completions { 0 };
    std::function<void()> onCompleted = [this] { ++completions; };
};

} // namespace

TEST_F(SavWavTest, TwoFramesOfFullScaleGiveTheFortyEightByteFile)
{
    SavWav::Save((folder.path() / "chunk.wav").string(), Clip({ 1.0f, -1.0f }), onCompleted);

    // Two mono frames are 4 data bytes, so the RIFF size is 36 + 4 = 40 and the file 44 + 4 = 48
    // bytes. Numbers are little-endian: 1.0 becomes 32767 (FF 7F) and -1.0 becomes -32767 (01 80).
    const std::string expected = std::string("RIFF") + Bytes({ 40, 0, 0, 0 }) + "WAVE" + "fmt "
        + Bytes({ 16, 0, 0, 0, 1, 0, 1, 0 }) // chunk size, PCM, 1 channel
        + Bytes({ 0x44, 0xAC, 0, 0 }) // 44100 Hz
        + Bytes({ 0x88, 0x58, 0x01, 0 }) // 88200 bytes per second
        + Bytes({ 2, 0, 16, 0 }) // block align, bits per sample
        + "data" + Bytes({ 4, 0, 0, 0 }) + Bytes({ 0xFF, 0x7F, 0x01, 0x80 });
    EXPECT_EQ(ReadFile(folder.path() / "chunk.wav"), expected);
    EXPECT_EQ(completions, 1);
}

TEST_F(SavWavTest, StereoClipsKeepTheirChannelsAndOrder)
{
    SavWav::Save(
        (folder.path() / "stereo").string(), Clip({ 0.5f, -0.5f, 0.25f, 0.0f }, 2, 22050), onCompleted);
    const std::string bytes = ReadFile(folder.path() / "stereo.wav");
    ASSERT_EQ(bytes.size(), 52u);
    // Bytes 22 to 35 hold 2 channels, 22050 Hz (0x5622), 22050 * 4 = 88200 bytes per second, 4
    // bytes per frame and 16 bits per sample.
    EXPECT_EQ(bytes.substr(22, 14), Bytes({ 2, 0, 0x22, 0x56, 0, 0, 0x88, 0x58, 0x01, 0, 4, 0, 16, 0 }));
    EXPECT_EQ(bytes.substr(40, 4), Bytes({ 8, 0, 0, 0 }));
    // 16383, -16383, 8191, 0: truncated toward zero.
    EXPECT_EQ(bytes.substr(44), Bytes({ 0xFF, 0x3F, 0x01, 0xC0, 0xFF, 0x1F, 0, 0 }));
}

TEST_F(SavWavTest, SamplesBeyondFullScaleAreClampedInsteadOfWrappingRound)
{
    SavWav::Save(
        (folder.path() / "loud").string(), Clip({ 1.5f, -3.0f, std::nanf(""), -0.99999f }), onCompleted);
    // 1.5 and -3.0 stop at 32767 and -32767, and NaN is written as 0. -0.99999 * 32767 is about
    // -32766.67, which truncates to -32766 (02 80).
    EXPECT_EQ(
        ReadFile(folder.path() / "loud.wav").substr(44), Bytes({ 0xFF, 0x7F, 0x01, 0x80, 0, 0, 0x02, 0x80 }));
}

TEST_F(SavWavTest, AppendsTheWavEndingOnlyWhenItIsMissingInAnyLetterCase)
{
    struct Case {
        std::string given;
        std::string written;
    };
    const std::vector<Case> cases {
        { "a.wav", "a.wav" },
        { "b.WAV", "b.WAV" },
        { "c.Wav", "c.Wav" },
        { "d", "d.wav" },
        { "e.wav.bak", "e.wav.bak.wav" },
        { "fwav", "fwav.wav" },
    };
    for (const auto& c : cases) {
        SavWav::Save((folder.path() / c.given).string(), Clip({ 0.1f }), onCompleted);
        EXPECT_TRUE(std::filesystem::exists(folder.path() / c.written)) << c.given;
    }
    // Six saves must leave six entries, so no save may leave an extra file beside its result.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 6);
}

TEST_F(SavWavTest, CreatesMissingFoldersAndReplacesAnOldFileCompletely)
{
    const auto path = folder.path() / "deep" / "er" / "chunk.wav";
    // This file takes 44 + 2000 bytes. If the second save overwrote it in place without shortening
    // it, the size would stay above 48.
    SavWav::Save(path.string(), Clip(std::vector<float>(1000, 0.5f)), onCompleted);
    SavWav::Save(path.string(), Clip({ 1.0f, -1.0f }), onCompleted);
    EXPECT_EQ(ReadFile(path).size(), 48u);
    EXPECT_EQ(completions, 2);
}

TEST_F(SavWavTest, AFileThatCannotBeWrittenIsReportedAndNotCompleted)
{
    // A plain file stands where the parent folder should be, so the folder can't be created. The
    // expected message names the path with the .wav ending already added.
    testing_support::WriteFile(folder.path() / "plain", "a file, not a folder");
    try {
        SavWav::Save((folder.path() / "plain" / "chunk").string(), Clip({ 0.1f }), onCompleted);
        FAIL() << "wrote below a file";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(
            std::string(error.what())
                .find("Couldn't write the audio file " + (folder.path() / "plain" / "chunk.wav").string()),
            std::string::npos)
            << error.what();
    }
    std::filesystem::create_directory(folder.path() / "taken.wav"); // a folder where the file should go
    EXPECT_THROW(
        SavWav::Save((folder.path() / "taken").string(), Clip({ 0.1f }), onCompleted), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "taken.wav.part"));
    EXPECT_EQ(completions, 0);
}

// A disk that fills up half way through: the file size limit makes the
// write fail after some bytes, as ENOSPC would.
TEST_F(SavWavTest, AWriteThatFailsHalfWayLeavesNoHalfFileAndTheOldOneIntact)
{
    const auto path = folder.path() / "chunk.wav";
    SavWav::Save(path.string(), Clip({ 0.25f, 0.5f }), onCompleted);
    const std::string before = ReadFile(path);

    rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Writing past the limit raises SIGXFSZ, whose default action ends the process. Ignored, it
    // lets the write return an error that Save can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // The clip needs 44 + 88200 bytes, so the write fails after it has begun. Lowering just the
    // soft limit lets the process raise it again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is stored and checked later, because the limit and the signal handler hold for
    // the whole process and must be restored first.
    bool threw = false;
    try {
        SavWav::Save(path.string(), Clip(std::vector<float>(44100, 0.5f)), onCompleted);
    } catch (const std::runtime_error&) {
        threw = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(threw);
    // The one completion belongs to the first save.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "chunk.wav.part"));
}
