/*
 * Parses the text of a microphone option into a kind, a target and a start second. The part before
 * the first colon picks the kind, and file and media targets go through WithStart for an optional
 * start time. Anything malformed ends in Reject, whose message quotes the whole option and lists
 * the accepted forms.
 */
#include "platform/audio/MicrophoneSpec.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace platform {

namespace {

constexpr std::string_view forms = "use sdl, sdl:NAME, file:PATH[@SECONDS] or media:GUID[@SECONDS]";

[[noreturn]] void Reject(std::string_view text, const std::string& why)
{
    throw std::invalid_argument(
        "Bad microphone '" + std::string(text) + "': " + why + " (" + std::string(forms) + ")");
}

std::optional<double> Seconds(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12s" converts to 12 but stops at the s and is refused. The
    // last test refuses "inf" and "nan", which from_chars accepts.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Splits "TARGET@SECONDS" at its last '@'.
MicrophoneSpec WithStart(MicrophoneSpec::Kind kind, std::string_view whole, std::string_view body)
{
    MicrophoneSpec parsed { kind, std::string(body), 0 };
    const auto at = body.rfind('@');
    if (at != std::string_view::npos) {
        const auto seconds = Seconds(body.substr(at + 1));
        if (!seconds)
            Reject(whole, "'" + std::string(body.substr(at + 1)) + "' after '@' is not a number of seconds");
        if (*seconds < 0)
            Reject(whole, "the start must be 0 s or later");
        parsed.target = std::string(body.substr(0, at));
        parsed.startSeconds = *seconds;
    }
    if (parsed.target.empty())
        Reject(whole, kind == MicrophoneSpec::Kind::File ? "no file path" : "no media guid");
    return parsed;
}

} // namespace

MicrophoneSpec ParseMicrophoneSpec(std::string_view text)
{
    if (text.empty() || text == "sdl")
        return {};
    const auto colon = text.find(':');
    const std::string_view scheme = text.substr(0, colon);
    // Without a colon the whole text is the scheme and the body is empty, so a plain "file" is
    // reported as having no path.
    const std::string_view body
        = colon == std::string_view::npos ? std::string_view {} : text.substr(colon + 1);

    if (scheme == "sdl") {
        if (body.empty())
            Reject(text, "no device name after 'sdl:'");
        // The name is taken whole, so it may itself contain ':' or '@'.
        return { MicrophoneSpec::Kind::Device, std::string(body), 0 };
    }
    if (scheme == "file")
        return WithStart(MicrophoneSpec::Kind::File, text, body);
    if (scheme == "media")
        return WithStart(MicrophoneSpec::Kind::Media, text, body);
    // Reject never returns, so no return statement is needed after it.
    Reject(text, "unknown kind '" + std::string(scheme) + "'");
}

} // namespace platform
