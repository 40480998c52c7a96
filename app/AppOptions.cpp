#include "app/AppOptions.h"

#include "platform/audio/MicrophoneSpec.h"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace quorin {
namespace {

// Applies an option's value; returns what is wrong with it, or "".
using ApplyOption = std::function<std::string(AppOptions&, std::string_view value)>;

// Parsing matches on `name` and lets `valueName` decide whether a value is expected; the usage
// text prints both, followed by `help`. The views do not own their text, so rows must be built
// from string literals or other text that lasts as long as the table.
struct OptionSpec {
    std::string_view name;
    // Empty for a flag that takes no value.
    std::string_view valueName;
    std::string_view help;
    ApplyOption apply;
};

std::string parseFrames(AppOptions& options, std::string_view value)
{
    long long frames = 0;
    // Success alone is not enough: for "12x" from_chars reads 12 and stops at the "x", so `end`
    // must also have reached the end of the value. Empty text and numbers too large for long long
    // come back as an error, and "-5" parses but falls to the sign check.
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), frames);
    if (error != std::errc() || end != value.data() + value.size() || frames < 0)
        return "--frames needs a whole number of frames, 0 or more, not '" + std::string(value) + "'";
    options.frames = frames;
    return "";
}

std::string parseServiceUrl(AppOptions& options, std::string_view value)
{
    // Only the scheme is checked, and in lower case; a wrong host shows up later, when the service
    // is used.
    if (!value.starts_with("http://") && !value.starts_with("https://"))
        return "--service needs an http:// or https:// URL, not '" + std::string(value) + "'";
    options.serviceUrl = std::string(value);
    return "";
}

std::string parsePreService(AppOptions& options, std::string_view value)
{
    if (value != AppOptions::embeddedPreService && !value.starts_with("http://")
        && !value.starts_with("https://"))
        return "--pre-service needs an http:// or https:// URL or 'embedded', not '" + std::string(value)
            + "'";
    options.preServiceUrl = std::string(value);
    return "";
}

std::string parseMicrophone(AppOptions& options, std::string_view value)
{
    // Parsed only as a check, so that a bad spec is reported as a usage error before anything
    // starts. The result is dropped and the text itself is kept, which MakeAppMicrophone later
    // passes on.
    try {
        platform::ParseMicrophoneSpec(value);
    } catch (const std::invalid_argument& error) {
        return "--mic: " + std::string(error.what());
    }
    options.mic = std::string(value);
    return "";
}

std::string parseNoise(AppOptions& options, std::string_view value)
{
    double snrDb = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), snrDb);
    // from_chars also accepts "inf" and "nan" for a double, hence the isfinite test.
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(snrDb))
        return "--mic-noise-db needs a signal-to-noise ratio in dB, such as 0 or -5, not '"
            + std::string(value) + "'";
    options.micNoiseDb = snrDb;
    return "";
}

// New options are one more row here and one more field in AppOptions.
const std::array<OptionSpec, 16>& optionSpecs()
{
    static const std::array<OptionSpec, 16> specs { {
        { "--help", "", "show this help and exit",
            [](AppOptions& options, std::string_view) {
                options.help = true;
                return std::string();
            } },
        { "--headless", "", "run without a window",
            [](AppOptions& options, std::string_view) {
                options.headless = true;
                return std::string();
            } },
        { "--data-dir", "DIR", "keep the app's files in DIR (default: $XDG_DATA_HOME/quorin)",
            [](AppOptions& options, std::string_view value) {
                if (value.empty())
                    return std::string("--data-dir needs a folder");
                options.dataDir = std::filesystem::path(value);
                return std::string();
            } },
        { "--frames", "N", "stop after N frames", parseFrames },
        { "--service", "URL", "use the service at URL instead of the embedded demo service",
            parseServiceUrl },
        { "--pre-service", "URL",
            "the developer screen's pre-production service: URL, or 'embedded' for a second demo "
            "service (default: the build's)",
            parsePreService },
        { "--ca-file", "FILE", "trust the certificate authorities in FILE (PEM) for --service",
            [](AppOptions& options, std::string_view value) {
                if (value.empty())
                    return std::string("--ca-file needs a file name");
                options.caFile = std::filesystem::path(value);
                return std::string();
            } },
        { "--screenshot", "FILE", "after the frames have run (120 unless --frames), save the screen as a PNG",
            [](AppOptions& options, std::string_view value) {
                if (value.empty())
                    return std::string("--screenshot needs a file name");
                options.screenshot = std::filesystem::path(value);
                return std::string();
            } },
        { "--mic", "SPEC",
            "listen with SPEC: sdl[:NAME] (default), file:PATH[@SECONDS] or media:GUID[@SECONDS]",
            parseMicrophone },
        { "--mic-noise-db", "N", "mix pink noise into the microphone at N dB signal-to-noise ratio",
            parseNoise },
        { "--auto-search", "", "listen as soon as the app starts and print what is found as a JSON line",
            [](AppOptions& options, std::string_view) {
                options.autoSearch = true;
                return std::string();
            } },
        { "--exit-on-timeline", "", "with --auto-search, quit once the search has ended",
            [](AppOptions& options, std::string_view) {
                options.exitOnTimeline = true;
                return std::string();
            } },
        { "--script", "FILE", "play the journey in FILE, then exit: 0 when it passed, 1 when a step failed",
            [](AppOptions& options, std::string_view value) {
                if (value.empty())
                    return std::string("--script needs a file name");
                options.script = std::filesystem::path(value);
                return std::string();
            } },
        { "--events", "",
            "print the app's events as JSON lines on stdout in a window too (headless always does)",
            [](AppOptions& options, std::string_view) {
                options.events = true;
                return std::string();
            } },
        { "--narrate", "",
            "print what happens on stdout as readable lines instead of JSON (not with --events)",
            [](AppOptions& options, std::string_view) {
                options.narrate = true;
                return std::string();
            } },
        { "--quiet", "",
            "once started, log only warnings and errors on stderr (the log file keeps every line)",
            [](AppOptions& options, std::string_view) {
                options.quiet = true;
                return std::string();
            } },
    } };
    return specs;
}

const OptionSpec* findSpec(std::string_view name)
{
    // Names must match in full, so a shortened "--head" is not found. Null means there is no such
    // option.
    for (const OptionSpec& option : optionSpecs()) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

} // namespace

AppOptionsParse ParseAppOptions(std::span<const std::string_view> arguments)
{
    AppOptionsParse parse;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string_view argument = arguments[at];
        // The split is at the first "=", so a value may hold more of them: "--mic=file:a=b.wav"
        // gives "--mic" and "file:a=b.wav". Without one, `equals` is npos and substr returns the
        // whole argument as the name.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const OptionSpec* option = argument.starts_with("--") ? findSpec(name) : nullptr;
        if (!option) {
            // A lone "-x" is reported as an unknown option and a bare word as an unexpected
            // argument, since no option takes a single dash and there are no positional arguments.
            parse.error = argument.starts_with("-") ? "unknown option '" + std::string(name) + "'"
                                                    : "unexpected argument '" + std::string(argument) + "'";
            return parse;
        }
        std::string_view value;
        if (option->valueName.empty()) {
            // Tests for the "=" and not for text after it, so "--headless=" is refused just like
            // "--headless=1".
            if (equals != std::string_view::npos) {
                parse.error = std::string(option->name) + " takes no value";
                return parse;
            }
        } else if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (at + 1 < arguments.size()) {
            // Takes the next argument whatever it looks like, which lets "--mic-noise-db -5" work.
            // It also means that "--frames --headless" hands "--headless" to parseFrames, which
            // refuses it. Advancing `at` keeps the value from being read as an option of its own.
            value = arguments[++at];
        } else {
            parse.error = std::string(option->name) + " needs a value (" + std::string(option->valueName) + ")";
            return parse;
        }
        // Options applied before the failing one stay set in `parse.options`, so callers must look
        // at ok() first.
        if (std::string problem = option->apply(parse.options, value); !problem.empty()) {
            parse.error = std::move(problem);
            return parse;
        }
    }
    return parse;
}

std::string AppUsage(std::string_view programName)
{
    std::string usage = "Usage: " + std::string(programName) + " [options]\n\n";
    usage += "A second-screen companion: listens to what plays and shows its products.\n\n";
    usage += "Options:\n";
    constexpr std::size_t column = 22;
    for (const OptionSpec& option : optionSpecs()) {
        std::string left = "  " + std::string(option.name);
        if (!option.valueName.empty())
            left += " " + std::string(option.valueName);
        // Pads the left part to the help column but keeps at least two spaces after it. "
        // --exit-on-timeline" is 20 characters and just fits the 22; a longer row would push its
        // own help text to the right instead of being cut.
        left.resize(std::max(column, left.size() + 2), ' ');
        usage += left + std::string(option.help) + "\n";
    }
    return usage;
}

} // namespace quorin
