/*
 * Exercises the static recorder that starts the current microphone, cuts what was recorded into a
 * clip and can abort. The tests install a fake microphone, move its time by hand and then look at
 * the clip and at whether the microphone still records. Since time moves only when a test moves
 * it, clip lengths follow from seconds times 44100 frames. The recorder's state is static, so the
 * fixture resets it after each test.
 */
#include "app/search/RecordAudio.h"

#include "app/base/ProcessReset.h"

#include "platform/audio/CurrentMicrophone.h"
#include "platform/audio/FeederMicrophone.h"
#include "platform/audio/PlaybackMicrophone.h"
#include "platform/audio/WavFileSource.h"

#include "platform/audio/WavFixture.h"
#include "support/ScopedLogRecorder.h"
#include "support/TempFolder.h"

#include "engine/Engine.h"
#include "engine/ManualClock.h"

#include <gtest/gtest.h>

using platform::FeederMicrophone;
using quorin::Audio::RecordAudio;

namespace {

class RecordAudioTest : public ::testing::Test {
protected:
    RecordAudioTest() { Use(feeder); }
    // The device name and the clip live in statics that outlast the fixture. Tests that expect no
    // clip at the start depend on nothing being left over from an earlier one.
    ~RecordAudioTest() override
    {
        quorin::ProcessReset::RunAll();
        platform::SetCurrentMicrophone(nullptr);
    }

    // Replaces the microphone the recorder will use and keeps a reference for the test's own
    // queries. It has to run before Record to have an effect on that recording.
    void Use(std::shared_ptr<platform::Microphone> microphone)
    {
        platform::SetCurrentMicrophone(microphone);
        current = std::move(microphone);
    }

    // The buffer holds one value per frame, which is enough because the clips are mono.
    std::vector<float> Values(const platform::AudioClip& clip)
    {
        std::vector<float> values(static_cast<std::size_t>(clip.samples()));
        clip.GetData(values, 0);
        return values;
    }

    // Member initialisers run before the constructor body, so the feeder exists when Use receives
    // it. Two devices are listed so that picking the first is a real choice.
    std::shared_ptr<FeederMicrophone> feeder
        = std::make_shared<FeederMicrophone>(std::vector<std::string> { "first", "second" });
    std::shared_ptr<platform::Microphone> current;
};

} // namespace

TEST_F(RecordAudioTest, RecordsTheFirstListedDeviceIntoAOneMinuteClip)
{
    RecordAudio::Record();
    EXPECT_EQ(RecordAudio::deviceName, "first");
    ASSERT_NE(RecordAudio::m_recordedClip, nullptr);
    EXPECT_EQ(RecordAudio::m_recordedClip->samples(), 60 * 44100);
    EXPECT_EQ(RecordAudio::m_recordedClip->frequency(), 44100);
    EXPECT_EQ(RecordAudio::m_recordedClip->channels(), 1);
    EXPECT_TRUE(feeder->IsRecording("first"));
}

TEST_F(RecordAudioTest, ACutAfterHalfASecondHoldsHalfASecondNotTheWholeBuffer)
{
    testing_support::TempFolder folder;
    const auto path = folder.path() / "film.wav";
    testing_audio::WriteBytes(path, testing_audio::WavBytes(testing_audio::RampSamples(44100 * 3)));
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine(clock);
    // Playback starts at second 1.0 of a three second file, so the first recorded frame is ramp
    // sample 44100, as checked below.
    Use(std::make_shared<platform::PlaybackMicrophone>(
        "file", std::make_unique<platform::WavFileSource>(path), 1.0, clock));

    RecordAudio::Record();
    // Thirty steps of 1/60 s make 0.5 s, or 22050 frames. Summing the fractions can round, hence
    // the tolerance of one frame.
    for (int frame = 0; frame < 30; ++frame)
        engine.Step(1.0 / 60);
    const auto clip = RecordAudio::EndRecording();

    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->samples(), 22050, 1);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->name(), "Microphone");
    EXPECT_EQ(Values(*clip).front(), testing_audio::Ramp(44100) / 32768.0f);
    EXPECT_FALSE(current->IsRecording(""));
    EXPECT_EQ(RecordAudio::m_recordedClip, clip);
}

TEST_F(RecordAudioTest, CutThenRecordGivesChunksThatFollowEachOther)
{
    // Every sample has its own value, so a value tells its position in the sound and a gap or
    // overlap between chunks would show.
    std::vector<float> sound(44100);
    for (std::size_t i = 0; i < sound.size(); ++i)
        sound[i] = static_cast<float>(i) / 44100.0f;
    feeder->Feed(sound);

    RecordAudio::Record();
    feeder->Advance(0.25);
    const auto first = RecordAudio::EndRecording();
    // No time passes between the cut and this new recording. The first chunk covers frames 0 to
    // 11024 (0.25 s), the second 11025 to 33074 (0.5 s).
    RecordAudio::Record();
    feeder->Advance(0.5);
    const auto second = RecordAudio::EndRecording();

    ASSERT_EQ(first->samples(), 11025);
    ASSERT_EQ(second->samples(), 22050);
    const auto a = Values(*first);
    const auto b = Values(*second);
    EXPECT_EQ(a.front(), 0.0f);
    EXPECT_EQ(b.front(), sound[11025]);
    EXPECT_EQ(b.back(), sound[33074]);
}

TEST_F(RecordAudioTest, WithoutAnInputDeviceRecordFailsWithAClearIndexError)
{
    // An empty device list replaces the default feeder, leaving Record no first entry to take.
    Use(std::make_shared<FeederMicrophone>(std::vector<std::string> {}));
    try {
        RecordAudio::Record();
        FAIL() << "recorded without an input device";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(
            error.what(), "No microphone: the microphone service lists no input device to record from");
    }
    EXPECT_EQ(RecordAudio::m_recordedClip, nullptr);
}

TEST_F(RecordAudioTest, AFailedTrimIsLoggedAndLeavesTheClipAndTheMicrophoneAsTheyWere)
{
    testing_support::ScopedLogRecorder log;
    RecordAudio::Record();
    const auto recording = RecordAudio::m_recordedClip;
    feeder->Advance(0.1);
    // 0.1 s at 44100 frames per second is 4410 frames, exactly the trimmed clip EndRecording will
    // ask for. The full one-minute clip was made before the refusal was set, so it is unaffected.
    feeder->RefuseClipsOf(4410);

    const auto returned = RecordAudio::EndRecording();
    EXPECT_EQ(returned, recording);
    EXPECT_EQ(returned->samples(), 60 * 44100);
    EXPECT_TRUE(feeder->IsRecording("first"));
    EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Warning, "refuses a clip of 4410 frames"));
}

TEST_F(RecordAudioTest, EndingBeforeAnyRecordingReturnsNothingAndSaysWhy)
{
    testing_support::ScopedLogRecorder log;
    // With no clip to cut, the result is null and a warning gives the reason, rather than an
    // exception.
    EXPECT_EQ(RecordAudio::EndRecording(), nullptr);
    EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Warning, "nothing has been recorded"));
}

TEST_F(RecordAudioTest, AbortStopsTheMicrophoneWithoutTrimming)
{
    RecordAudio::Record();
    feeder->Advance(0.2);
    RecordAudio::AbortRecording();
    EXPECT_FALSE(feeder->IsRecording("first"));
    // The clip stays in place at its full 2,646,000 frames although only 0.2 s was recorded, which
    // shows that no cut was made.
    EXPECT_EQ(RecordAudio::m_recordedClip->samples(), 60 * 44100);
}
