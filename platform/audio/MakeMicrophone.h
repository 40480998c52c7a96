#pragma once

#include "platform/audio/Microphone.h"
#include "platform/audio/MicrophoneConfig.h"

#include "engine/Clock.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class HttpTransport;

// What the file and media microphones need from the program.
struct MicrophoneContext {
    // Their pace: the engine's clock.
    std::shared_ptr<engine::Clock> clock;
    // Media only: the transport and the service's base URL (".../wapi").
    HttpTransport* transport { nullptr };
    std::string serviceBaseUrl;
    // The certificate authorities to trust for that service; empty for the
    // system's.
    std::string caFile;
    MicrophoneConfig config;
};

// The microphone a --mic option asks for (see MicrophoneSpec), with pink
// noise at `noiseSnrDb` dB mixed in when given (--mic-noise-db). Throws
// std::invalid_argument for a bad option and std::runtime_error for a file
// that cannot be played, each saying why.
std::shared_ptr<Microphone> MakeMicrophone(
    std::string_view option, std::optional<double> noiseSnrDb, const MicrophoneContext& context);

} // namespace platform
