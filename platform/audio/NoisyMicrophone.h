#pragma once

#include "platform/audio/ClipMicrophone.h"
#include "platform/audio/MicrophoneConfig.h"
#include "platform/audio/PinkNoise.h"

#include <memory>

namespace platform {

// Another microphone with pink noise mixed in at a signal-to-noise ratio, as
// a noisy room would add it. The noise level follows the mean power of
// everything the inner microphone delivered so far, so the ratio holds over
// any stretch long enough to measure.
class NoisyMicrophone final : public ClipMicrophone {
public:
    NoisyMicrophone(std::shared_ptr<Microphone> inner, double snrDb, PinkNoiseConfig config = {});
    ~NoisyMicrophone() override;

    std::vector<std::string> devices() override { return m_inner->devices(); }
    std::shared_ptr<AudioClip> CreateClip(std::string name, int samples, int channels, int frequency) override
    {
        return m_inner->CreateClip(std::move(name), samples, channels, frequency);
    }
    std::optional<double> playingPosition() override { return m_inner->playingPosition(); }

    double snrDb() const { return m_snrDb; }

protected:
    void BeginCapture(const CaptureFormat& format) override;
    void EndCapture() override;
    void Collect() override;

private:
    void MixAndWrite(std::span<const float> signal);

    std::shared_ptr<Microphone> m_inner;
    double m_snrDb { 0 };
    double m_noiseToSignal { 1 }; // amplitude ratio
    PinkNoise m_noise;

    std::string m_deviceName;
    std::shared_ptr<AudioClip> m_innerClip;
    int m_innerRead { 0 }; // next frame of the inner clip to mix
    double m_signalEnergy { 0 };
    double m_signalFrames { 0 };
    std::vector<float> m_scratch;
};

} // namespace platform
