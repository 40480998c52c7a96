#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/Microphone.h"

#include <memory>
#include <string>

namespace quorin::Audio {

// Records the first listed input device of the current microphone service
// into a 60-second clip and, on request, hands back exactly what was
// recorded so far. Static: one recording exists for the whole app.
class RecordAudio {
public:
    RecordAudio() = delete;

    static constexpr int RECORDING_SECONDS = 60;
    static constexpr int RECORDING_FREQUENCY = 44100; // Hz

    // The input device of the last recording.
    static inline std::string deviceName;
    // The clip being recorded, or after EndRecording the trimmed copy it
    // returned.
    static inline std::shared_ptr<platform::AudioClip> m_recordedClip;

    // Starts a one-shot recording on the first listed device. Throws
    // std::out_of_range when the microphone service lists no input device,
    // and whatever the service throws when the device cannot be opened.
    static void Record();
    // Stops the microphone; the clip is neither trimmed nor kept.
    static void AbortRecording();
    // Trims the recording to the frames written so far, stops the microphone
    // and returns the trimmed clip. A failure on the way is logged and the
    // current clip comes back unchanged (the microphone may still run).
    static std::shared_ptr<platform::AudioClip> EndRecording();

    // The trim itself, failures thrown: reads the position on `device`,
    // copies that many frames of `clip` into a new clip of the same name,
    // channels and frequency, then stops the microphone.
    static std::shared_ptr<platform::AudioClip> TrimToPosition(
        platform::Microphone& microphone, const std::string& device, const platform::AudioClip& clip);
};

} // namespace quorin::Audio
