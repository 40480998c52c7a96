/*
 * Plays WAV files through a playback microphone on a manual clock and checks which file frames end
 * up in a recording. The fixture writes the bytes to a temporary folder, opens them as a source
 * and starts playing at a chosen second; after that, moving the clock moves the sound. Tests ask
 * for the position first and use it as the number of frames to read from the clip. The ramp gives
 * file frames known values, so a recorded frame can be traced to its place in the file.
 */
#include "platform/audio/PlaybackMicrophone.h"
#include "platform/audio/WavFileSource.h"

#include "platform/audio/WavFixture.h"
#include "support/TempFolder.h"

#include "engine/Engine.h"
#include "engine/ManualClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using platform::PlaybackMicrophone;
using platform::WavFileSource;
using testing_audio::Ramp;
using testing_audio::RampSamples;
using testing_audio::WavBytes;

namespace {

constexpr int rate = 44100;

class FileMicrophoneTest : public ::testing::Test {
protected:
    // The file name is fixed, so a second call in one test overwrites the first file. The label
    // passed to the microphone is the spec form of the path.
    std::unique_ptr<PlaybackMicrophone> Play(const std::string& bytes, double fromSeconds)
    {
        const auto path = folder.path() / "sound.wav";
        testing_audio::WriteBytes(path, bytes);
        return std::make_unique<PlaybackMicrophone>(
            "file:" + path.string(), std::make_unique<WavFileSource>(path), fromSeconds, clock);
    }

    std::vector<float> Recorded(const platform::AudioClip& clip, int frames)
    {
        std::vector<float> values(static_cast<std::size_t>(frames));
        clip.GetData(values, 0);
        return values;
    }

    // The microphones are locals of the test bodies, so they are gone before this folder is
    // destroyed.
    testing_support::TempFolder folder;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
};

// Frequency of a recorded tone from its upward zero crossings.
double ToneFrequency(const std::vector<float>& samples, int sampleRate)
{
    std::vector<double> crossings;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        // One sample is below zero and the next is not, so the divisor cannot be zero. The
        // crossing is placed by linear interpolation: -0.1 followed by 0.3 lies -0.1 / -0.4 = 0.25
        // of a sample after the first.
        if (samples[i - 1] < 0 && samples[i] >= 0)
            crossings.push_back(static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]));
    }
    // A period needs two crossings. Returning here also keeps front() and back() off an empty
    // vector.
    if (crossings.size() < 2)
        return 0;
    // N crossings enclose N - 1 periods: 11 of them spread over 1000 samples at 44100 Hz give 10 /
    // 1000 * 44100 = 441 Hz.
    return (static_cast<double>(crossings.size()) - 1) / (crossings.back() - crossings.front()) * sampleRate;
}

} // namespace

TEST_F(FileMicrophoneTest, PlaysAtTheEngineClocksPaceFromTheStartSecond)
{
    engine::Engine engine(clock);
    auto microphone = Play(WavBytes(RampSamples(rate * 10)), 3.0);
    EXPECT_DOUBLE_EQ(*microphone->playingPosition(), 3.0);

    // 120 steps of 1/60 s add 2 s to the 3 s start. 1/60 has no exact binary form, hence the small
    // tolerance.
    for (int frame = 0; frame < 120; ++frame)
        engine.Step(1.0 / 60);
    EXPECT_NEAR(*microphone->playingPosition(), 5.0, 1e-9);

    clock->Advance(1.5); // a stall between frames is time passing all the same
    EXPECT_NEAR(*microphone->playingPosition(), 6.5, 1e-9);
}

TEST_F(FileMicrophoneTest, RecordsExactlyTheFramesPlayingWhileItRecords)
{
    auto microphone = Play(WavBytes(RampSamples(rate * 10)), 2.0);
    clock->Advance(1.0); // playing 3.0 s when the recording starts
    auto clip = microphone->Start("", false, 60, rate);

    clock->Advance(0.5);
    const int position = microphone->GetPosition("");
    ASSERT_EQ(position, rate / 2);

    const auto recorded = Recorded(*clip, position);
    // A sparse check, 23 of the 22050 frames. Recorded frame i must be file frame 3 * rate + i,
    // scaled from 16 bits to the range -1 to 1.
    for (int i = 0; i < position; i += 997)
        ASSERT_FLOAT_EQ(recorded[static_cast<std::size_t>(i)], Ramp(3 * rate + i) / 32768.0f)
            << "frame " << i;
}

TEST_F(FileMicrophoneTest, ConsecutiveRecordingsJoinWithoutAGapOrAnOverlap)
{
    auto microphone = Play(WavBytes(RampSamples(rate * 5)), 0.0);
    auto first = microphone->Start("", false, 60, rate);
    clock->Advance(0.75);
    const int firstLength = microphone->GetPosition("");
    // Starting again at the same clock time ends the first recording at 33075 frames. Its last is
    // file frame 33074 and the second clip opens with 33075, leaving 11025 for the next quarter
    // second.
    auto second = microphone->Start("", false, 60, rate);
    clock->Advance(0.25);
    const int secondLength = microphone->GetPosition("");

    EXPECT_EQ(firstLength + secondLength, rate);
    EXPECT_FLOAT_EQ(Recorded(*first, firstLength).back(), Ramp(firstLength - 1) / 32768.0f);
    EXPECT_FLOAT_EQ(Recorded(*second, 1).front(), Ramp(firstLength) / 32768.0f);
}

TEST_F(FileMicrophoneTest, ResamplesOtherRatesAndStereoTo44100Mono)
{
    struct Case {
        int fileRate;
        int channels;
    };
    for (const Case c : { Case { 22050, 1 }, Case { 48000, 2 }, Case { 8000, 1 } }) {
        // The tone lasts 3 s and playing starts at 0.5 s, so the 2 s recorded below stay inside
        // the file.
        auto microphone = Play(WavBytes(testing_audio::Sine(440, c.fileRate, 3, 0.5, c.channels),
                                   { .rate = c.fileRate, .channels = c.channels }),
            0.5);
        auto clip = microphone->Start("", false, 60, rate);
        clock->Advance(2.0);
        const int position = microphone->GetPosition("");
        ASSERT_EQ(position, 2 * rate) << c.fileRate;

        const auto recorded = Recorded(*clip, position);
        EXPECT_NEAR(ToneFrequency(recorded, rate), 440.0, 0.5) << c.fileRate;
        // The recording begins half a second into the tone.
        const double expectedFirst = 0.5 * std::sin(2 * std::numbers::pi * 440 * 0.5);
        // After 0.5 s the tone has made 220 whole cycles, so the expected value is about 0. There
        // the wave climbs about 0.031 per output frame, so a tolerance of 0.02 notices a start
        // that is one frame off.
        EXPECT_NEAR(recorded.front(), expectedFirst, 0.02) << c.fileRate;
    }
}

TEST_F(FileMicrophoneTest, AfterTheEndOfTheFileItRecordsSilenceAndThePositionStaysAtTheEnd)
{
    // Half a second of sound is left: recorded frames 0 to 22049 come from the file, and the other
    // 22050 are silence.
    auto microphone = Play(WavBytes(RampSamples(rate)), 0.5);
    auto clip = microphone->Start("", false, 60, rate);
    clock->Advance(1.0);
    const int position = microphone->GetPosition("");
    ASSERT_EQ(position, rate);

    const auto recorded = Recorded(*clip, position);
    EXPECT_FLOAT_EQ(recorded[rate / 2 - 1], Ramp(rate - 1) / 32768.0f);
    for (int i = rate / 2; i < position; ++i)
        ASSERT_EQ(recorded[static_cast<std::size_t>(i)], 0.0f) << i;
    EXPECT_DOUBLE_EQ(*microphone->playingPosition(), 1.0);
}

TEST_F(FileMicrophoneTest, AMissingOrUnreadableFileIsReportedByName)
{
    const auto missing = folder.path() / "missing.wav";
    try {
        WavFileSource source(missing);
        FAIL() << "opened a file that does not exist";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos) << error.what();
    }
    const auto text = folder.path() / "notes.wav";
    // Plain text has no WAV header, so the constructor itself must throw, before anything tries to
    // play it.
    testing_audio::WriteBytes(text, "these are not samples at all");
    EXPECT_THROW(WavFileSource { text }, std::runtime_error);
}
