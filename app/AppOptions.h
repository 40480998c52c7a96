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
    // Certificate authorities (PEM) to trust for --service instead of the
    // system's, for a service with its own certificate.
    std::optional<std::filesystem::path> caFile;
    // Save what the screen shows, once the frames have run, as this PNG.
    std::optional<std::filesystem::path> screenshot;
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
