/*
 * Turns a microphone option into a ready service. The option is parsed into a kind and a target,
 * MakeBare builds the matching backend from the context, and a noise wrapper goes around it when a
 * ratio is given. Bad input is reported by exception, so a returned pointer is never null.
 */
#include "platform/audio/MakeMicrophone.h"

#include "platform/audio/MediaSoundtrackSource.h"
#include "platform/audio/MicrophoneSpec.h"
#include "platform/audio/NoisyMicrophone.h"
#include "platform/audio/PlaybackMicrophone.h"
#include "platform/audio/SdlMicrophone.h"
#include "platform/audio/WavFileSource.h"

#include <cmath>
#include <stdexcept>

namespace platform {

namespace {

std::shared_ptr<Microphone> MakeBare(
    const MicrophoneSpec& choice, std::string_view text, const MicrophoneContext& context)
{
    switch (choice.kind) {
    case MicrophoneSpec::Kind::Device:
        // An empty target is passed as no name at all, not as a device whose name is empty.
        return std::make_shared<SdlMicrophone>(
            context.config.sdl, choice.target.empty() ? std::nullopt : std::optional<std::string>(choice.target));
    case MicrophoneSpec::Kind::File:
        if (!context.clock)
            throw std::invalid_argument("A file microphone needs the engine's clock");
        return std::make_shared<PlaybackMicrophone>(std::string(text),
            std::make_unique<WavFileSource>(choice.target), choice.startSeconds, context.clock,
            context.config.playback);
    case MicrophoneSpec::Kind::Media:
        // The transport is handed on by reference, so it must outlive the microphone made here.
        if (!context.clock || !context.transport || context.serviceBaseUrl.empty())
            throw std::invalid_argument(
                "A media microphone needs the engine's clock, an HTTP transport and the service's address");
        return std::make_shared<PlaybackMicrophone>(std::string(text),
            std::make_unique<MediaSoundtrackSource>(*context.transport, context.serviceBaseUrl, choice.target,
                context.clock, context.config.soundtrack, context.caFile),
            choice.startSeconds, context.clock, context.config.playback);
    }
    // Each kind named above returns or throws, so only a value outside those cases gets here.
    throw std::logic_error("unknown microphone kind");
}

} // namespace

std::shared_ptr<Microphone> MakeMicrophone(
    std::string_view option, std::optional<double> noiseSnrDb, const MicrophoneContext& context)
{
    // Checked before anything is built, so a NaN or infinite ratio fails without a backend having
    // been created.
    if (noiseSnrDb && !std::isfinite(*noiseSnrDb))
        throw std::invalid_argument(
            "Bad microphone noise: the signal-to-noise ratio must be a finite number of dB");
    auto microphone = MakeBare(ParseMicrophoneSpec(option), option, context);
    if (noiseSnrDb)
        return std::make_shared<NoisyMicrophone>(std::move(microphone), *noiseSnrDb, context.config.noise);
    return microphone;
}

} // namespace platform
