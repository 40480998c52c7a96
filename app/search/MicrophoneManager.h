#pragma once

#include "app/base/ProcessReset.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/Microphone.h"

#include <filesystem>
#include <memory>
#include <string>

namespace quorin::Core::Audio {

// A self-contained recorder for trying the microphone out: records up to a
// minute (looping) and writes each stop as a numbered test file
// "test_audio_N.wav" in the data directory, in the same WAV layout as the
// chunks. Nothing in the app's own flow uses it.
class MicrophoneManager {
public:
    static constexpr int HEADER_SIZE = 44;

    // Takes the first device the microphone lists; throws std::out_of_range
    // when it lists none.
    MicrophoneManager(std::filesystem::path dataDirectory, std::shared_ptr<platform::Microphone> microphone);

    // Starts a looping recording of the whole buffer length.
    void Record();
    // Trims the recording to the write position, saves it as the next test
    // file and returns it. Failures are thrown.
    std::shared_ptr<platform::AudioClip> Stop();
    // Writes `clip` as SavWav does, without a callback, after logging the
    // file's full name. Throws when the file cannot be written.
    bool Save(std::string filename, const platform::AudioClip& clip);

    const std::string& microphoneName() const { return _microphoneName; }
    static const std::shared_ptr<platform::AudioClip>& recordedClip() { return _recordedClip; }

    // Numbering of the next test file.
    int index { 0 };

private:
    int _maxRecordingTime { 60 }; // s
    int _frequency { 44100 }; // Hz
    std::filesystem::path _dataDirectory;
    std::shared_ptr<platform::Microphone> _microphone;
    std::string _microphoneName;
    static inline std::shared_ptr<platform::AudioClip> _recordedClip;
    static const ProcessReset _forgetRecording;
};

} // namespace quorin::Core::Audio
