#pragma once

#include "platform/audio/AudioClip.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The microphone service: records one named input device at a time into a
// clip of fixed length. Main thread only; a backend that captures on another
// thread hands its samples over when the main thread asks for the position.
//
// Clip semantics, the same for every backend:
// - Start makes a new mono clip of lengthSeconds x frequency sample frames
//   and writes into it from frame 0. Starting while a recording runs ends
//   that one first.
// - Without looping the recording stops by itself when the clip is full and
//   the position stays at the clip's length; with looping it wraps to 0.
// - GetPosition is the next frame to be written, for the device of the
//   current (or just filled) recording; 0 for any other device and after End.
class Microphone {
public:
    virtual ~Microphone() = default;

    // Input devices by name; the first is the one the app records from.
    virtual std::vector<std::string> devices() = 0;

    // An empty name means the first listed device. Throws std::runtime_error
    // when no device is listed or the device cannot be opened, and
    // std::invalid_argument for a device that is not listed or a length or
    // frequency that is not positive.
    virtual std::shared_ptr<AudioClip> Start(
        const std::string& deviceName, bool loop, int lengthSeconds, int frequency)
        = 0;
    virtual void End(const std::string& deviceName) = 0;
    virtual bool IsRecording(const std::string& deviceName) = 0;
    virtual int GetPosition(const std::string& deviceName) = 0;

    // Makes a clip for a recorder to copy into; throws std::invalid_argument
    // for a clip that cannot exist (no sample frames).
    virtual std::shared_ptr<AudioClip> CreateClip(std::string name, int samples, int channels, int frequency)
    {
        return AudioClip::Create(std::move(name), samples, channels, frequency);
    }

    // For a microphone that plays a recording (a file, a demo soundtrack):
    // the second of that recording it is playing now. The truth a test or a
    // measurement compares a recognition with; nothing for a real device.
    virtual std::optional<double> playingPosition() { return std::nullopt; }
};

} // namespace platform
