#pragma once

#include "platform/audio/ClipMicrophone.h"
#include "platform/audio/MicrophoneConfig.h"
#include "platform/audio/PcmSource.h"

#include "engine/Clock.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// A microphone that hears a recording playing in the room: the recording
// starts at `startSeconds` when the microphone is made and plays on at the
// pace of the engine's clock, whether or not anything records it. With a
// manual clock a test plays it in simulated time. What a recording captures
// is the source resampled (linearly) to the recording's frequency.
class PlaybackMicrophone final : public ClipMicrophone {
public:
    PlaybackMicrophone(std::string deviceName, std::unique_ptr<PcmSource> source, double startSeconds,
        std::shared_ptr<engine::Clock> clock, PlaybackConfig config = {});
    ~PlaybackMicrophone() override;

    std::vector<std::string> devices() override { return { m_deviceName }; }
    // The second of the recording playing now; it stays at the end once a
    // finite recording has played out.
    std::optional<double> playingPosition() override;

protected:
    void BeginCapture(const CaptureFormat& format) override;
    void EndCapture() override { }
    void Collect() override;

private:
    double ElapsedSeconds() const { return m_clock->Now() - m_origin; }
    // Frames of the recording's frequency played since the microphone was made.
    std::int64_t PlayedFrames() const;
    // The second of the recording heard at played frame `frame`.
    double SecondsOf(std::int64_t frame) const
    {
        return m_startSeconds + static_cast<double>(frame) / m_frequency;
    }
    // Writes `count` frames from played frame `first` on; false when the
    // source does not have them yet.
    bool Produce(std::int64_t first, int count);
    void WriteSilence(std::int64_t count);

    std::string m_deviceName;
    std::unique_ptr<PcmSource> m_source;
    double m_startSeconds { 0 };
    std::shared_ptr<engine::Clock> m_clock;
    PlaybackConfig m_config;
    double m_origin { 0 };

    int m_frequency { 0 }; // of the recording in progress
    std::int64_t m_nextFrame { 0 }; // next played frame to record
    bool m_starving { false };
    std::vector<float> m_sourceScratch;
    std::vector<float> m_outputScratch;
};

} // namespace platform
