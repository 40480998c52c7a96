#pragma once

#include "platform/audio/ClipMicrophone.h"
#include "platform/audio/MicrophoneConfig.h"
#include "platform/audio/SampleRing.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

// The machine's input devices through SDL2 capture. SDL's audio thread
// writes mono float samples into a lock-free ring; the main thread moves
// them into the clip whenever the position is asked for. The ring holds a
// whole clip, so nothing is lost between two reads of a recording.
//
// Without a usable audio driver or input device the list is simply empty;
// starting a recording then fails with a readable error.
class SdlMicrophone final : public ClipMicrophone {
public:
    // `onlyDevice`: list just that device (when the machine has it).
    explicit SdlMicrophone(
        SdlCaptureConfig config = {}, std::optional<std::string> onlyDevice = std::nullopt);
    ~SdlMicrophone() override;

    SdlMicrophone(const SdlMicrophone&) = delete;
    SdlMicrophone& operator=(const SdlMicrophone&) = delete;

    std::vector<std::string> devices() override;

    // Samples SDL delivered that did not fit in the ring.
    std::size_t droppedSamples() const { return m_ring ? m_ring->dropped() : 0; }

protected:
    void BeginCapture(const CaptureFormat& format) override;
    void EndCapture() override;
    void Collect() override;

private:
    static void Callback(void* ring, std::uint8_t* stream, int length);

    SdlCaptureConfig m_config;
    std::optional<std::string> m_onlyDevice;
    bool m_audioReady { false };
    std::uint32_t m_device { 0 }; // SDL_AudioDeviceID; 0 when closed
    std::unique_ptr<SampleRing> m_ring;
    std::vector<float> m_scratch;
};

} // namespace platform
