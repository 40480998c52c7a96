#pragma once

#include "platform/audio/ClipMicrophone.h"

#include <deque>
#include <optional>

namespace platform {

// The test double: a room whose sound the test gives and whose time the
// test moves. Feed queues sound that plays as time passes; Advance lets time
// pass (the queued sound is heard, silence once it runs out); Push is heard
// at once. What is heard while nothing records is lost, as in a real room.
class FeederMicrophone final : public ClipMicrophone {
public:
    static constexpr const char* defaultDeviceName = "Feeder microphone";
    static constexpr int idleFrequency = 44100; // Hz, for Advance while nothing records

    explicit FeederMicrophone(std::vector<std::string> deviceNames = { defaultDeviceName });
    ~FeederMicrophone() override;

    std::vector<std::string> devices() override { return m_deviceNames; }
    std::shared_ptr<AudioClip> CreateClip(
        std::string name, int samples, int channels, int frequency) override;
    std::optional<double> playingPosition() override { return m_playingPosition; }

    void Feed(std::span<const float> sound);
    void Advance(double seconds);
    void Push(std::span<const float> sound);

    // Refuse the next clip of this many sample frames, as a service short of
    // memory might; the recorder has to cope.
    void RefuseClipsOf(std::optional<int> samples) { m_refusedClipSamples = samples; }
    // What playingPosition reports, for tests of code that passes it on.
    void SetPlayingPosition(std::optional<double> seconds) { m_playingPosition = seconds; }

    int recordingsStarted() const { return m_recordingsStarted; }

protected:
    void BeginCapture(const CaptureFormat& format) override;
    void EndCapture() override { m_heard.clear(); }
    void Collect() override;

private:
    std::vector<std::string> m_deviceNames;
    std::deque<float> m_queued;
    std::vector<float> m_heard; // captured and not yet collected
    int m_frequency { idleFrequency };
    std::optional<int> m_refusedClipSamples;
    std::optional<double> m_playingPosition;
    int m_recordingsStarted { 0 };
};

} // namespace platform
