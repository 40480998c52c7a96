/*
 * Wraps another microphone and writes its sound on with pink noise added. A recording starts one
 * on the inner microphone, and Collect takes the frames that arrived since its last call from the
 * inner looping clip and passes them to MixAndWrite, which scales the noise to the signal's
 * running mean power. That power is kept from one recording to the next.
 */
#include "platform/audio/NoisyMicrophone.h"

#include <cmath>
#include <stdexcept>

namespace platform {

NoisyMicrophone::NoisyMicrophone(std::shared_ptr<Microphone> inner, double snrDb, PinkNoiseConfig config)
    : m_inner(std::move(inner))
    , m_snrDb(snrDb)
    , m_noiseToSignal(std::pow(10.0, -snrDb / 20.0))
    , m_noise(config)
{
    if (!m_inner)
        throw std::invalid_argument("A noisy microphone needs a microphone to add noise to");
    if (!std::isfinite(snrDb))
        throw std::invalid_argument("A signal-to-noise ratio must be a finite number of dB");
}

NoisyMicrophone::~NoisyMicrophone()
{
    EndAnyRecording();
}

void NoisyMicrophone::BeginCapture(const CaptureFormat& format)
{
    // The inner recording loops so that it never stops before this one does.
    m_innerClip = m_inner->Start(format.deviceName, true, format.lengthSeconds, format.frequency);
    m_deviceName = format.deviceName;
    m_innerRead = 0;
}

void NoisyMicrophone::EndCapture()
{
    m_inner->End(m_deviceName);
    m_innerClip.reset();
}

void NoisyMicrophone::Collect()
{
    const int position = m_inner->GetPosition(m_deviceName);
    const auto frames = m_innerClip->data();
    // A position behind the last read means the looping clip wrapped: with 16000 frames, 15000
    // read and position 500, frames 15000 to 15999 go first, then 0 to 499.
    if (position < m_innerRead) {
        MixAndWrite(frames.subspan(static_cast<std::size_t>(m_innerRead)));
        m_innerRead = 0;
    }
    MixAndWrite(frames.subspan(
        static_cast<std::size_t>(m_innerRead), static_cast<std::size_t>(position - m_innerRead)));
    m_innerRead = position;
}

void NoisyMicrophone::MixAndWrite(std::span<const float> signal)
{
    // Before the first sample m_signalFrames is 0, and an empty stretch would divide 0 by 0.
    if (signal.empty())
        return;
    for (float sample : signal)
        m_signalEnergy += static_cast<double>(sample) * sample;
    m_signalFrames += static_cast<double>(signal.size());
    // At 20 dB the ratio is 10^(-20/20) = 0.1, so a signal RMS of 0.2 gets noise of RMS 0.02.
    const double noiseRms = std::sqrt(m_signalEnergy / m_signalFrames) * m_noiseToSignal;

    m_scratch.resize(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i)
        m_scratch[i] = static_cast<float>(signal[i] + noiseRms * m_noise.Next());
    Write(m_scratch);
}

} // namespace platform
