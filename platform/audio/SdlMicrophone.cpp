/*
 * Records from an SDL2 capture device. SDL's audio thread runs Callback, which puts samples into
 * the ring, and Collect moves them on to the clip from the thread that calls it. BeginCapture
 * makes the ring before the device, and EndCapture closes the device before freeing the ring, so
 * the callback has a ring for as long as it can run. Without an audio driver the object still
 * exists and lists no devices.
 */
#include "platform/audio/SdlMicrophone.h"

#include "engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

namespace platform {

SdlMicrophone::SdlMicrophone(SdlCaptureConfig config, std::optional<std::string> onlyDevice)
    : m_config(std::move(config))
    , m_onlyDevice(std::move(onlyDevice))
{
    // SDL reads the hint when the audio subsystem starts, so it is set before that.
    if (!m_config.driver.empty())
        SDL_SetHint(SDL_HINT_AUDIODRIVER, m_config.driver.c_str());
    m_audioReady = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!m_audioReady)
        engine::LogWarning(
            std::string("Microphone: no audio driver (") + SDL_GetError() + "); no input device");
}

SdlMicrophone::~SdlMicrophone()
{
    // Comes first, as a capture device has to be closed while SDL audio is still up and before the
    // ring goes away with the members.
    EndAnyRecording();
    if (m_audioReady)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::string> SdlMicrophone::devices()
{
    std::vector<std::string> names;
    if (!m_audioReady)
        return names;
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        if (const char* name = SDL_GetAudioDeviceName(i, 1))
            names.emplace_back(name);
    }
    if (m_onlyDevice) {
        const bool present = std::find(names.begin(), names.end(), *m_onlyDevice) != names.end();
        names.clear();
        if (present)
            names.push_back(*m_onlyDevice);
    }
    return names;
}

void SdlMicrophone::BeginCapture(const CaptureFormat& format)
{
    auto ring = std::make_unique<SampleRing>(static_cast<std::size_t>(format.lengthFrames));

    SDL_AudioSpec wanted {};
    wanted.freq = format.frequency;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = static_cast<Uint16>(m_config.callbackFrames);
    wanted.callback = &SdlMicrophone::Callback;
    // The raw pointer stays valid when the unique_ptr moves into m_ring, since the ring itself
    // keeps its address.
    wanted.userdata = ring.get();
    // No changes allowed: SDL converts whatever the device does to the
    // format asked for.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(format.deviceName.c_str(), 1, &wanted, nullptr, 0);
    if (device == 0)
        throw std::runtime_error(
            "Couldn't open the input device '" + format.deviceName + "': " + SDL_GetError());

    // The members are set only after the device has opened, so a failed start leaves neither a
    // device nor a ring behind.
    m_ring = std::move(ring);
    m_device = device;
    // SDL opens devices paused; the callback starts running from here.
    SDL_PauseAudioDevice(device, 0);
}

void SdlMicrophone::EndCapture()
{
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device); // returns once the callback can no longer run
    m_device = 0;
    // Read after the close, when the callback can no longer change the count.
    if (m_ring && m_ring->dropped() > 0)
        engine::LogWarning("Microphone: " + std::to_string(m_ring->dropped()) + " samples were lost");
    m_ring.reset();
}

void SdlMicrophone::Collect()
{
    if (!m_ring)
        return;
    m_scratch.resize(static_cast<std::size_t>(m_config.callbackFrames) * 4);
    while (wantsFrames()) {
        const std::size_t count = m_ring->Read(m_scratch);
        if (count == 0)
            break;
        Write(std::span<const float>(m_scratch).first(count));
    }
}

void SdlMicrophone::Callback(void* ring, std::uint8_t* stream, int length)
{
    const auto* samples = reinterpret_cast<const float*>(stream);
    // The length is in bytes: 2048 bytes are 512 samples.
    static_cast<SampleRing*>(ring)->Write({ samples, static_cast<std::size_t>(length) / sizeof(float) });
}

} // namespace platform
