/*
 * Records from one input device and saves each stopped recording as a numbered WAV file. The
 * constructor picks the device, Record starts the clip, and Stop trims it through RecordAudio,
 * writes it through SavWav and keeps the trimmed copy. Record must come before Stop. The clip is
 * static, so all managers share it.
 */
#include "app/search/MicrophoneManager.h"

#include "app/search/RecordAudio.h"
#include "app/search/SavWav.h"

#include "engine/Log.h"

#include <stdexcept>

namespace quorin::Core::Audio {

namespace {

std::string FirstDevice(platform::Microphone& microphone)
{
    const auto devices = microphone.devices();
    if (devices.empty())
        throw std::out_of_range("No microphone: the microphone service lists no input device to record from");
    return devices.front();
}

} // namespace

const ProcessReset MicrophoneManager::_forgetRecording { "MicrophoneManager", [] { _recordedClip.reset(); } };

MicrophoneManager::MicrophoneManager(
    std::filesystem::path dataDirectory, std::shared_ptr<platform::Microphone> microphone)
    : _dataDirectory(std::move(dataDirectory))
    , _microphone(std::move(microphone))
{
    // Checked before FirstDevice, which dereferences the service.
    if (!_microphone)
        throw std::invalid_argument("The microphone manager needs a microphone service");
    _microphoneName = FirstDevice(*_microphone);
}

void MicrophoneManager::Record()
{
    _recordedClip = _microphone->Start(_microphoneName, true, _maxRecordingTime, _frequency);
}

std::shared_ptr<platform::AudioClip> MicrophoneManager::Stop()
{
    if (!_recordedClip)
        throw std::logic_error("The microphone manager has not recorded anything to stop");
    auto trimmed = quorin::Audio::RecordAudio::TrimToPosition(*_microphone, _microphoneName, *_recordedClip);
    // With index 0 this writes test_audio_0.wav. If saving throws, neither the index nor the
    // stored clip changes, so the number is used again.
    Save((_dataDirectory / ("test_audio_" + std::to_string(index))).string(), *trimmed);
    ++index;
    _recordedClip = trimmed;
    return trimmed;
}

bool MicrophoneManager::Save(std::string filename, const platform::AudioClip& clip)
{
    // Worked out here so the log shows the final name; SavWav::Save leaves a name already ending
    // in ".wav" as it is.
    const auto path = quorin::Audio::SavWav::WavFileName(std::move(filename));
    engine::LogInfo("MicrophoneManager: saving " + path.string());
    quorin::Audio::SavWav::Save(path.string(), clip, nullptr);
    return true;
}

} // namespace quorin::Core::Audio
