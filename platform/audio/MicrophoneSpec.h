#pragma once

#include <string>
#include <string_view>

namespace platform {

// Which microphone the --mic option asks for:
//   (empty) or "sdl"      the machine's input devices
//   "sdl:NAME"            only the input device called NAME
//   "file:PATH[@SECONDS]" a 16-bit PCM WAV played from SECONDS (default 0)
//   "media:GUID[@SECONDS]" a demo media's soundtrack from the service
// A path that itself contains '@' takes an explicit @SECONDS.
struct MicrophoneSpec {
    enum class Kind { Device, File, Media };

    Kind kind { Kind::Device };
    // The device name (empty: all devices), the file path or the media guid.
    std::string target;
    double startSeconds { 0 };
};

// Throws std::invalid_argument saying what is wrong and which forms exist.
MicrophoneSpec ParseMicrophoneSpec(std::string_view text);

} // namespace platform
