/*
 * Holds one process-wide shared pointer to the microphone service and hands it out, throwing while
 * it is null.
 */
#include "platform/audio/CurrentMicrophone.h"

#include <stdexcept>

namespace platform {

namespace {

std::shared_ptr<Microphone>& Installed()
{
    static std::shared_ptr<Microphone> microphone;
    return microphone;
}

} // namespace

void SetCurrentMicrophone(std::shared_ptr<Microphone> microphone)
{
    Installed() = std::move(microphone);
}

std::shared_ptr<Microphone> CurrentMicrophoneShared()
{
    if (!Installed())
        throw std::logic_error("No microphone service is installed");
    return Installed();
}

// The reference does not keep the service alive; callers that outlast a replacement need the
// shared pointer.
Microphone& CurrentMicrophone()
{
    return *CurrentMicrophoneShared();
}

} // namespace platform
