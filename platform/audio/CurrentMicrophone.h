#pragma once

#include "platform/audio/Microphone.h"

#include <memory>

namespace platform {

// The process's microphone service, installed by the program (or a test)
// before anything records. Main thread only.
void SetCurrentMicrophone(std::shared_ptr<Microphone> microphone);

// Throws std::logic_error when none is installed.
Microphone& CurrentMicrophone();
std::shared_ptr<Microphone> CurrentMicrophoneShared();

} // namespace platform
