#pragma once

// People talking in the room: sentences spoken by espeak-ng (Debian's espeak-ng package) in the
// app's three languages and in a male and a female voice, joined with short pauses into one reel.

#include "service/recognition/RecognitionConfig.h"
#include "service/recognition/Resampler.h"
#include "service/recognition/Wav.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace eval {

struct Utterance {
    const char* voice;
    const char* text;
};

inline const std::vector<Utterance>& LivingRoomTalk()
{
    static const std::vector<Utterance> talk {
        { "en-us", "Did you see where I left the remote? It was on the sofa a minute ago." },
        { "es", "Esta escena ya la hemos visto, pero la chaqueta que lleva me encanta." },
        { "ca", "Vols que fem el sopar abans que comenci el següent capítol?" },
        { "en-us+f3", "I think this is the part where they finally find the letter." },
        { "es+f2", "Baja un poco el volumen, que el niño ya está dormido." },
        { "ca+f4", "Aquesta cançó sonava a la ràdio quan érem petits." },
        { "en-us+m3", "Pass me the popcorn, and tell me who that actor is again." },
        { "es+m2", "Mañana tengo que madrugar, así que solo veo uno más." },
    };
    return talk;
}

// One utterance as mono samples at `rate`, spoken by the espeak-ng program (run without a shell;
// the texts are ours). Throws when espeak-ng is missing or fails.
inline std::vector<float> Speak(const Utterance& utterance, int rate, const std::filesystem::path& scratch)
{
    const std::filesystem::path wav = scratch / ("speech-" + std::to_string(::getpid()) + ".wav");
    std::string voice = utterance.voice, text = utterance.text, output = wav.string();
    std::string program = "espeak-ng", voiceFlag = "-v", fileFlag = "-w";
    std::array<char*, 7> argv { program.data(), voiceFlag.data(), voice.data(), fileFlag.data(), output.data(),
        text.data(), nullptr };
    pid_t child = 0;
    if (posix_spawnp(&child, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("espeak-ng could not be started; install Debian's espeak-ng");
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string("espeak-ng failed speaking in voice ") + utterance.voice);
    std::ifstream in(wav, std::ios::binary);
    const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(in), {} };
    std::filesystem::remove(wav);
    const auto audio = service::recognition::DecodeWav(bytes, { 8000, 192000, 2, 0.0 });
    return service::recognition::Resampler(audio.sampleRate, rate, service::recognition::RecognitionConfig {})
        .Process(audio.samples);
}

// Every utterance of LivingRoomTalk in turn, each followed by a pause, as one reel.
inline std::vector<float> SpeechReel(int rate, const std::filesystem::path& scratch)
{
    constexpr double kPauseSeconds = 0.6; // s between speakers: a conversation, not a lecture
    std::vector<float> reel;
    for (const Utterance& utterance : LivingRoomTalk()) {
        const std::vector<float> spoken = Speak(utterance, rate, scratch);
        reel.insert(reel.end(), spoken.begin(), spoken.end());
        reel.insert(reel.end(), static_cast<std::size_t>(kPauseSeconds * rate), 0.0f);
    }
    return reel;
}

} // namespace eval
