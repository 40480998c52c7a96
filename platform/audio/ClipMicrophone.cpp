/*
 * Keeps one recording at a time and copies a backend's mono frames into its clip. Start checks the
 * request, ends any earlier recording and opens the capture through BeginCapture. After that
 * IsRecording, GetPosition and End pull the sound in: each calls Collect, and the backend answers
 * by calling Write. The position therefore moves when somebody asks, not by itself.
 */
#include "platform/audio/ClipMicrophone.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace platform {

namespace {

// The clip a recording fills is named after what fills it.
constexpr const char* recordingClipName = "Microphone";

std::string ResolveDevice(const std::vector<std::string>& listed, const std::string& requested)
{
    if (listed.empty())
        throw std::runtime_error("No input device: the microphone service lists none");
    if (requested.empty())
        return listed.front();
    if (std::find(listed.begin(), listed.end(), requested) == listed.end())
        throw std::invalid_argument("No input device named '" + requested + "'");
    return requested;
}

} // namespace

std::shared_ptr<AudioClip> ClipMicrophone::Start(
    const std::string& deviceName, bool loop, int lengthSeconds, int frequency)
{
    if (lengthSeconds <= 0)
        throw std::invalid_argument(
            "A recording needs a positive length, not " + std::to_string(lengthSeconds) + " s");
    if (frequency <= 0)
        throw std::invalid_argument(
            "A recording needs a positive frequency, not " + std::to_string(frequency) + " Hz");
    // Widened before multiplying, because the frame count below is computed as an int. With a
    // 32-bit int, 50000 s at 44100 Hz would be 2205000000 frames, above the limit of 2147483647,
    // and is refused here.
    if (static_cast<long long>(lengthSeconds) * frequency > std::numeric_limits<int>::max())
        throw std::invalid_argument("A recording of " + std::to_string(lengthSeconds) + " s at "
            + std::to_string(frequency) + " Hz does not fit in a clip");

    const std::string device = ResolveDevice(devices(), deviceName);
    // Comes after the checks, so a request with a bad length, frequency or device throws while the
    // earlier recording keeps running.
    EndAnyRecording();

    CaptureFormat format { device, frequency, lengthSeconds, lengthSeconds * frequency };
    auto clip = CreateClip(recordingClipName, format.lengthFrames, 1, frequency);
    // The members are set only once the capture is open. If CreateClip or this call throws, no
    // clip is current and nothing counts as recording.
    BeginCapture(format);
    m_clip = std::move(clip);
    m_deviceName = device;
    m_loop = loop;
    m_recording = true;
    m_full = false;
    m_position = 0;
    return m_clip;
}

void ClipMicrophone::End(const std::string& deviceName)
{
    if (!IsCurrent(deviceName))
        return;
    // What was captured up to the stop belongs in the clip.
    CollectIfRecording();
    EndAnyRecording();
}

// Dropping the clip makes IsCurrent false for every name. Whoever received the clip from Start
// still shares ownership of it.
void ClipMicrophone::EndAnyRecording()
{
    if (m_recording)
        StopCapture();
    m_clip.reset();
    m_deviceName.clear();
    m_full = false;
    m_position = 0;
}

bool ClipMicrophone::IsRecording(const std::string& deviceName)
{
    if (!IsCurrent(deviceName))
        return false;
    CollectIfRecording();
    return m_recording;
}

int ClipMicrophone::GetPosition(const std::string& deviceName)
{
    if (!IsCurrent(deviceName))
        return 0;
    CollectIfRecording();
    return m_position;
}

// Tests the clip rather than m_recording, so a one-shot recording that has filled up still reports
// its position until End. An empty name matches whichever device was used.
bool ClipMicrophone::IsCurrent(const std::string& deviceName) const
{
    if (!m_clip)
        return false;
    return deviceName.empty() || deviceName == m_deviceName;
}

void ClipMicrophone::CollectIfRecording()
{
    if (!m_recording)
        return;
    Collect();
    // A backend may be mid-way through its own buffers when the clip fills, so
    // the capture is closed only once it has handed everything over.
    if (m_full)
        StopCapture();
}

void ClipMicrophone::StopCapture()
{
    // Cleared before EndCapture, so a Write made while the capture closes stores nothing.
    m_recording = false;
    EndCapture();
}

// Copies in pieces that never pass the clip's end. Given 5 frames at position 8 of a 10-frame
// clip, the first 2 fill frames 8 and 9; when looping, the other 3 go to frames 0 to 2 and the
// position ends at 3, otherwise it stays at 10 and they are dropped.
void ClipMicrophone::Write(std::span<const float> frames)
{
    while (!frames.empty() && m_recording && !m_full) {
        const auto room = static_cast<std::size_t>(m_clip->samples() - m_position);
        const auto count = std::min(room, frames.size());
        m_clip->SetData(frames.first(count), m_position);
        m_position += static_cast<int>(count);
        frames = frames.subspan(count);
        if (m_position == m_clip->samples()) {
            if (m_loop)
                m_position = 0;
            else
                m_full = true;
        }
    }
}

} // namespace platform
