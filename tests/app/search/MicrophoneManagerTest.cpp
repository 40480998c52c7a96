/*
 * Checks how the microphone manager turns recordings into numbered WAV files, with a feeder
 * microphone in place of a real device. A test calls Record, moves the feeder on with Advance, and
 * Stop then returns the clip and leaves its file in the manager's folder.
 */
#include "app/search/MicrophoneManager.h"

#include "platform/audio/FeederMicrophone.h"

#include "support/ScopedLogRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using platform::FeederMicrophone;
using quorin::Core::Audio::MicrophoneManager;
using testing_support::ReadFile;

TEST(MicrophoneManager, EachStopWritesTheNextNumberedTestFileOfWhatWasRecorded)
{
    testing_support::TempFolder folder;
    testing_support::ScopedLogRecorder log;
    auto feeder = std::make_shared<FeederMicrophone>();
    MicrophoneManager manager(folder.path(), feeder);
    EXPECT_EQ(manager.microphoneName(), FeederMicrophone::defaultDeviceName);

    manager.Record();
    feeder->Advance(0.5);
    const auto first = manager.Stop();
    manager.Record();
    feeder->Advance(0.25);
    const auto second = manager.Stop();

    EXPECT_EQ(first->samples(), 22050);
    EXPECT_EQ(second->samples(), 11025);
    EXPECT_EQ(manager.index, 2);
    EXPECT_EQ(MicrophoneManager::recordedClip(), second);
    // A 44-byte header plus two bytes per sample: half a second at 44100 Hz is 22050 samples, so
    // 44144 bytes.
    EXPECT_EQ(ReadFile(folder.path() / "test_audio_0.wav").size(), 44u + 22050 * 2);
    EXPECT_EQ(ReadFile(folder.path() / "test_audio_1.wav").size(), 44u + 11025 * 2);
    EXPECT_TRUE(
        log.recorder().Contains(engine::LogLevel::Info, (folder.path() / "test_audio_1.wav").string()));
}

TEST(MicrophoneManager, RecordsInALoopSoALongTakeNeverStops)
{
    testing_support::TempFolder folder;
    auto feeder = std::make_shared<FeederMicrophone>();
    MicrophoneManager manager(folder.path(), feeder);
    manager.Record();
    feeder->Advance(61.0);
    EXPECT_TRUE(feeder->IsRecording(""));
    // The position has wrapped: 61 s less one 60 s turn leaves 1 s, which is frame 44100.
    EXPECT_EQ(feeder->GetPosition(""), 44100);
}

TEST(MicrophoneManager, NeedsAnInputDevice)
{
    testing_support::TempFolder folder;
    // The empty device list already fails in the constructor, before any Record.
    EXPECT_THROW(
        MicrophoneManager(folder.path(), std::make_shared<FeederMicrophone>(std::vector<std::string> {})),
        std::out_of_range);
}
