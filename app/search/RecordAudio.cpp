/*
 * Keeps the app's single microphone recording in static state. Record stores the device name and
 * the running clip, which AbortRecording and EndRecording rely on afterwards. EndRecording
 * delegates to TrimToPosition, which takes its microphone, device and clip as arguments and
 * touches none of that state, so other recorders can use it too.
 */
#include "app/search/RecordAudio.h"

#include "app/base/ProcessReset.h"

#include "platform/audio/CurrentMicrophone.h"

#include "engine/Log.h"

#include <stdexcept>
#include <vector>

namespace quorin::Audio {
namespace {

const ProcessReset forgetRecording("RecordAudio", [] {
    RecordAudio::m_recordedClip.reset();
    RecordAudio::deviceName.clear();
});

} // namespace

void RecordAudio::Record()
{
    platform::Microphone& microphone = platform::CurrentMicrophone();
    const auto devices = microphone.devices();
    if (devices.empty())
        throw std::out_of_range("No microphone: the microphone service lists no input device to record from");
    // Remembered because ending the recording and reading its position both address the microphone
    // by this name.
    deviceName = devices.front();
    m_recordedClip = microphone.Start(deviceName, false, RECORDING_SECONDS, RECORDING_FREQUENCY);
}

void RecordAudio::AbortRecording()
{
    platform::CurrentMicrophone().End(deviceName);
}

std::shared_ptr<platform::AudioClip> RecordAudio::TrimToPosition(
    platform::Microphone& microphone, const std::string& device, const platform::AudioClip& clip)
{
    const int position = microphone.GetPosition(device);
    // Only the frames up to the write position are kept, so only they are
    // copied.
    std::vector<float> data(static_cast<std::size_t>(position) * static_cast<std::size_t>(clip.channels()));
    clip.GetData(data, 0);
    auto trimmed = microphone.CreateClip(clip.name(), position, clip.channels(), clip.frequency());
    trimmed->SetData(data, 0);
    microphone.End(device);
    return trimmed;
}

std::shared_ptr<platform::AudioClip> RecordAudio::EndRecording()
{
    try {
        // A missing clip takes the same path as a failed trim: it is logged and the null pointer
        // is returned, so callers must check for it.
        if (!m_recordedClip)
            throw std::logic_error("nothing has been recorded");
        m_recordedClip = TrimToPosition(platform::CurrentMicrophone(), deviceName, *m_recordedClip);
    } catch (const std::exception& error) {
        engine::LogWarning(std::string("RecordAudio: the recording could not be trimmed (") + error.what()
            + "); the clip is returned as it is");
    }
    return m_recordedClip;
}

} // namespace quorin::Audio
