/*
 * Drives an in-memory microphone by hand: a test starts a recording, puts numbered samples in,
 * then compares the clip and the write position with those numbers. Push hands samples straight to
 * the running recording, while Feed queues them until Advance lets time pass. The clip comes back
 * from Start before any sound exists and fills up as samples arrive, so it is read after the
 * pushes. Because the samples count upwards, a lost, repeated or misplaced frame shows as a wrong
 * number.
 */
#include "platform/audio/FeederMicrophone.h"

#include <gtest/gtest.h>

#include <numeric>

using platform::FeederMicrophone;

namespace {

constexpr int rate = 100; // Hz: small clips keep the frame counts readable

// Whole numbers this small are exact as floats, so clips can be compared with ==. Count(100, 3)
// gives 100, 101, 102.
std::vector<float> Count(int from, int count)
{
    std::vector<float> values(static_cast<std::size_t>(count));
    std::iota(values.begin(), values.end(), static_cast<float>(from));
    return values;
}

// The size of the vector tells GetData how many frames to copy, starting at frame 0 of a mono
// clip.
std::vector<float> ClipValues(const platform::AudioClip& clip, int frames)
{
    std::vector<float> values(static_cast<std::size_t>(frames));
    clip.GetData(values, 0);
    return values;
}

} // namespace

TEST(FeederMicrophone, RecordsWhatIsHeardFromFrameZeroAndReportsTheWritePosition)
{
    FeederMicrophone microphone;
    auto clip = microphone.Start("", false, 2, rate);
    ASSERT_EQ(clip->samples(), 2 * rate);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), rate);

    microphone.Push(Count(1, 30));
    EXPECT_EQ(microphone.GetPosition(FeederMicrophone::defaultDeviceName), 30);
    EXPECT_EQ(ClipValues(*clip, 30), Count(1, 30));
    EXPECT_TRUE(microphone.IsRecording(""));
}

TEST(FeederMicrophone, AOneShotRecordingStopsWhenFullAndKeepsItsPositionAtTheEnd)
{
    FeederMicrophone microphone;
    auto clip = microphone.Start("", false, 1, rate);
    // The clip holds 100 frames, so samples 0 to 99 fit and the last 50 are dropped.
    microphone.Push(Count(0, 150));

    EXPECT_EQ(microphone.GetPosition(""), rate);
    EXPECT_FALSE(microphone.IsRecording(""));
    EXPECT_EQ(ClipValues(*clip, rate), Count(0, rate));
    microphone.Push(Count(500, 10));
    EXPECT_EQ(microphone.GetPosition(""), rate);
}

TEST(FeederMicrophone, ALoopingRecordingWrapsRoundAndOverwritesTheStart)
{
    FeederMicrophone microphone;
    auto clip = microphone.Start("", true, 1, rate);
    // With 100 frames of room, samples 100 to 129 land on frames 0 to 29, and the position becomes
    // 130 - 100 = 30. Frames 30 to 99 keep the first pass.
    microphone.Push(Count(0, 130));

    EXPECT_EQ(microphone.GetPosition(""), 30);
    EXPECT_TRUE(microphone.IsRecording(""));
    std::vector<float> expected = Count(100, 30);
    const auto rest = Count(30, 70);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(ClipValues(*clip, rate), expected);
}

TEST(FeederMicrophone, EndStopsAndResetsThePositionWhileTheClipStaysWithItsHolder)
{
    FeederMicrophone microphone;
    auto clip = microphone.Start("", false, 1, rate);
    microphone.Push(Count(1, 10));
    microphone.End(FeederMicrophone::defaultDeviceName);

    EXPECT_FALSE(microphone.IsRecording(""));
    EXPECT_EQ(microphone.GetPosition(""), 0);
    // Sound after End must not reach the old clip: frames 10 and 11 are still zero below.
    microphone.Push(Count(50, 10));
    EXPECT_EQ(ClipValues(*clip, 12), (std::vector<float> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0 }));
}

TEST(FeederMicrophone, StartingAgainBeginsANewClipAtFrameZero)
{
    FeederMicrophone microphone;
    auto first = microphone.Start("", false, 1, rate);
    microphone.Push(Count(1, 10));
    auto second = microphone.Start("", false, 1, rate);
    microphone.Push(Count(100, 5));

    EXPECT_NE(first, second);
    EXPECT_EQ(microphone.GetPosition(""), 5);
    EXPECT_EQ(ClipValues(*second, 5), Count(100, 5));
    EXPECT_EQ(microphone.recordingsStarted(), 2);
}

TEST(FeederMicrophone, FeedPlaysAsTimeAdvancesAndIsLostWhileNothingRecords)
{
    // The length of one frame at the idle rate, so that Advance(10 * frame) uses up ten queued
    // samples.
    constexpr double frame = 1.0 / FeederMicrophone::idleFrequency;
    FeederMicrophone microphone;
    microphone.Feed(Count(1, 40));
    microphone.Advance(10 * frame); // heard by nobody

    auto clip = microphone.Start("", false, 1, FeederMicrophone::idleFrequency);
    // Samples 1 to 10 went by before Start, so the clip opens with 11 and ends at 30.
    microphone.Advance(20 * frame);
    ASSERT_EQ(microphone.GetPosition(""), 20);
    EXPECT_EQ(ClipValues(*clip, 20), Count(11, 20));

    microphone.Advance(20 * frame); // the queued sound runs out half way
    ASSERT_EQ(microphone.GetPosition(""), 40);
    // Samples 31 to 40 are left for these 20 frames. The position still moves the full 20, and the
    // rest is zeros.
    std::vector<float> expected = Count(31, 10);
    expected.resize(20, 0.0f);
    std::vector<float> tail(20);
    clip->GetData(tail, 20);
    EXPECT_EQ(tail, expected);
}

TEST(FeederMicrophone, DevicesAreAskedForByName)
{
    FeederMicrophone microphone({ "front", "back" });
    microphone.Start("back", false, 1, rate);
    microphone.Push(Count(0, 7));

    EXPECT_EQ(microphone.GetPosition("back"), 7);
    EXPECT_EQ(microphone.GetPosition("front"), 0);
    EXPECT_FALSE(microphone.IsRecording("front"));
    microphone.End("front"); // not the recording device: nothing stops
    EXPECT_TRUE(microphone.IsRecording("back"));
    EXPECT_THROW(microphone.Start("side", false, 1, rate), std::invalid_argument);
}

TEST(FeederMicrophone, StartFailsClearlyWithoutDevicesOrWithABadFormat)
{
    FeederMicrophone none(std::vector<std::string> {});
    try {
        none.Start("", false, 1, rate);
        FAIL() << "started without an input device";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "No input device: the microphone service lists none");
    }
    FeederMicrophone microphone;
    EXPECT_THROW(microphone.Start("", false, 0, rate), std::invalid_argument);
    EXPECT_THROW(microphone.Start("", false, 1, 0), std::invalid_argument);
    // The format is positive but asks for 100000 * 100000 = 10^10 frames, more than a 32-bit int
    // can count.
    EXPECT_THROW(microphone.Start("", false, 100000, 100000), std::invalid_argument);
}
