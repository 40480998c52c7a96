#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorin {

// What the command line of `quorin` asks for.
struct AppOptions {
    bool help { false };
    bool headless { false };
    std::optional<std::filesystem::path> dataDir;
    // Stop after this many frames; run until told to stop when absent.
    std::optional<long long> frames;
    // A service to talk to instead of the embedded demo one.
    std::optional<std::string> serviceUrl;
    // The service the developer screen's pre-production slot talks to
    // instead of the build's; "embedded": a second demo service on loopback,
    // with another catalogue.
    std::optional<std::string> preServiceUrl;
    static constexpr std::string_view embeddedPreService { "embedded" };
    // Certificate authorities (PEM) to trust for --service instead of the
    // system's, for a service with its own certificate.
    std::optional<std::filesystem::path> caFile;
    // Save what the screen shows, once the frames have run, as this PNG.
    std::optional<std::filesystem::path> screenshot;
    // Which microphone to listen with (a device, a WAV file or a demo
    // soundtrack; see platform::MicrophoneSpec); the machine's by default.
    std::optional<std::string> mic;
    // Pink noise mixed into the microphone at this signal-to-noise ratio, dB.
    std::optional<double> micNoiseDb;
    // Open the search screen and listen as soon as the app has started, and
    // say on stdout, as a JSON line, what was found.
    bool autoSearch { false };
    // Quit once that search has ended, found or not.
    bool exitOnTimeline { false };
    // A journey to play (see Script.h); the app exits when it ends, with
    // the journey's verdict.
    std::optional<std::filesystem::path> script;
    // Print the event stream on stdout in a window too; headless runs always do.
    bool events { false };
    // Print the events as lines a person reads instead of JSON, unless
    // --events asks for the JSON.
    bool narrate { false };
    // Once the app has started (the embedded service's first-start steps
    // shown), keep only warnings and errors on stderr; the log file keeps all.
    bool quiet { false };
};

struct AppOptionsParse {
    AppOptions options;
    // Empty when the command line was understood; otherwise what was wrong.
    std::string error;

    bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name. Options with a value take it
// as the next argument or after "=" ("--frames 120", "--frames=120").
AppOptionsParse ParseAppOptions(std::span<const std::string_view> arguments);

// The --help text, one line per option.
std::string AppUsage(std::string_view programName);

} // namespace quorin
