#pragma once

#include "platform/audio/Microphone.h"

#include <span>

namespace platform {

// The clip bookkeeping every backend shares: which device records, into
// which clip, where the next frame goes, wrapping or stopping when the clip is
// full. A backend only opens and closes its capture and hands over what it
// captured when asked (Collect).
class ClipMicrophone : public Microphone {
public:
    std::shared_ptr<AudioClip> Start(
        const std::string& deviceName, bool loop, int lengthSeconds, int frequency) final;
    void End(const std::string& deviceName) final;
    bool IsRecording(const std::string& deviceName) final;
    int GetPosition(const std::string& deviceName) final;

protected:
    struct CaptureFormat {
        std::string deviceName;
        int frequency { 0 }; // Hz
        int lengthSeconds { 0 };
        int lengthFrames { 0 };
    };

    // Opens the capture; throws with a readable reason when it cannot.
    virtual void BeginCapture(const CaptureFormat& format) = 0;
    virtual void EndCapture() = 0;
    // Calls Write with everything captured since the last call.
    virtual void Collect() = 0;

    // Appends mono frames at the write position. Frames after a one-shot
    // clip is full are dropped.
    void Write(std::span<const float> frames);
    // False once a one-shot clip is full: whatever is captured now is dropped.
    bool wantsFrames() const { return m_recording && !m_full; }

    // Backends call this from their destructor, while their capture still
    // exists.
    void EndAnyRecording();

private:
    bool IsCurrent(const std::string& deviceName) const;
    void CollectIfRecording();
    void StopCapture();

    std::shared_ptr<AudioClip> m_clip;
    std::string m_deviceName;
    bool m_loop { false };
    bool m_recording { false };
    bool m_full { false };
    int m_position { 0 };
};

} // namespace platform
