/*
 * Simulates an input device from sound supplied by the caller. Fed samples wait in m_queued until
 * Advance moves them through Push into m_heard, where they stay until the base class asks for them
 * with Collect.
 */
#include "platform/audio/FeederMicrophone.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

FeederMicrophone::FeederMicrophone(std::vector<std::string> deviceNames)
    : m_deviceNames(std::move(deviceNames))
{
}

FeederMicrophone::~FeederMicrophone()
{
    // Has to run here: it may call the virtual EndCapture, which no longer reaches this class once
    // the base destructor runs.
    EndAnyRecording();
}

std::shared_ptr<AudioClip> FeederMicrophone::CreateClip(
    std::string name, int samples, int channels, int frequency)
{
    if (m_refusedClipSamples && *m_refusedClipSamples == samples)
        throw std::invalid_argument(
            "The feeder microphone refuses a clip of " + std::to_string(samples) + " frames");
    return ClipMicrophone::CreateClip(std::move(name), samples, channels, frequency);
}

void FeederMicrophone::BeginCapture(const CaptureFormat& format)
{
    m_frequency = format.frequency;
    m_heard.clear();
    ++m_recordingsStarted;
}

void FeederMicrophone::Feed(std::span<const float> sound)
{
    m_queued.insert(m_queued.end(), sound.begin(), sound.end());
}

// At 10 Hz, 0.5 s is 5 frames; with 3 queued, those are followed by 2 zeros. The queue is used up
// even when Push discards the sound.
void FeederMicrophone::Advance(double seconds)
{
    const auto frames = static_cast<std::size_t>(std::llround(seconds * m_frequency));
    std::vector<float> heard(frames, 0.0f);
    const std::size_t fromQueue = std::min(frames, m_queued.size());
    std::copy_n(m_queued.begin(), fromQueue, heard.begin());
    m_queued.erase(m_queued.begin(), m_queued.begin() + static_cast<std::ptrdiff_t>(fromQueue));
    Push(heard);
}

void FeederMicrophone::Push(std::span<const float> sound)
{
    if (wantsFrames())
        m_heard.insert(m_heard.end(), sound.begin(), sound.end());
}

void FeederMicrophone::Collect()
{
    Write(m_heard);
    m_heard.clear();
}

} // namespace platform
