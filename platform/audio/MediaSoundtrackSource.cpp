/*
 * Fetches a soundtrack piece by piece over HTTP and serves it as mono frames. Want works out which
 * stretches the playing position needs, requests the missing ones and drops old ones. Replies
 * arrive later through a callback that stores samples in the shared State, and Read assembles its
 * output from there. The first good reply fixes the sample rate; until then Read returns false.
 */
#include "platform/audio/MediaSoundtrackSource.h"

#include "platform/audio/WavStreamReader.h"
#include "platform/http/HttpTransport.h"

#include "engine/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace platform {

namespace {

// Keeps letters, digits and - _ . ~ and writes each other byte as % and two hex digits, so a space
// (0x20) becomes %20. The unsigned char matters: a negative value would be invalid for isalnum and
// as an index into hex.
std::string PercentEncoded(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// Gives the shortest text that reads back as the same double, whatever the locale: 20.0 becomes
// "20".
std::string NumberText(double value)
{
    char text[32];
    const auto result = std::to_chars(std::begin(text), std::end(text), value);
    return std::string(text, result.ptr);
}

std::string WithoutTrailingSlash(std::string url)
{
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

} // namespace

MediaSoundtrackSource::MediaSoundtrackSource(HttpTransport& transport, std::string serviceBaseUrl,
    std::string mediaGuid, std::shared_ptr<engine::Clock> clock, SoundtrackFetchConfig config,
    std::string caFile)
    : m_transport(transport)
    , m_baseUrl(WithoutTrailingSlash(std::move(serviceBaseUrl)))
    , m_mediaGuid(std::move(mediaGuid))
    , m_clock(std::move(clock))
    , m_config(config)
    , m_caFile(std::move(caFile))
{
    if (m_baseUrl.empty())
        throw std::invalid_argument("A media microphone needs the service's address");
    if (m_mediaGuid.empty())
        throw std::invalid_argument("A media microphone needs a media guid");
    if (!m_clock)
        throw std::invalid_argument("A media microphone needs a clock");
    // Written as a negation so that NaN is refused too; the length is a divisor in Want.
    if (!(m_config.stretchSeconds > 0))
        throw std::invalid_argument("Soundtrack stretches need a positive length");
}

std::string MediaSoundtrackSource::StretchUrl(double fromSeconds) const
{
    return m_baseUrl + "/demo/audio/" + PercentEncoded(m_mediaGuid) + "?from=" + NumberText(fromSeconds)
        + "&seconds=" + NumberText(m_config.stretchSeconds);
}

// With the default config, from 50 s and playing 60 s give a range of 45 s to 105 s, which is
// stretches 2 to 5, starting at 40, 60, 80 and 100 s. Repeated calls are cheap because Request
// skips what is stored, pending or waiting for a retry.
void MediaSoundtrackSource::Want(double fromSeconds, double playingSeconds)
{
    const double first = std::max(0.0, std::min(fromSeconds, playingSeconds) - m_config.behindSeconds);
    const double last = playingSeconds + m_config.aheadSeconds;
    const auto firstStretch = static_cast<std::int64_t>(std::floor(first / m_config.stretchSeconds));
    const auto lastStretch = static_cast<std::int64_t>(std::floor(last / m_config.stretchSeconds));
    for (auto stretch = firstStretch; stretch <= lastStretch; ++stretch)
        Request(stretch);
    Forget(first);
}

void MediaSoundtrackSource::Request(std::int64_t stretch)
{
    State& state = *m_state;
    const double fromSeconds = static_cast<double>(stretch) * m_config.stretchSeconds;
    if (state.requested.count(stretch))
        return;
    // Must compute the key exactly as Receive does, or stored stretches would be fetched again. At
    // 44100 Hz, stretch 2 starts at 40 s, which is frame 1764000.
    if (state.rate > 0 && state.stretches.count(std::llround(fromSeconds * state.rate)))
        return;
    const auto retry = state.retryAfter.find(stretch);
    if (retry != state.retryAfter.end() && m_clock->Now() < retry->second)
        return;

    // Marked before Send, so that a reply delivered during the call still finds the mark to erase.
    state.requested.insert(stretch);
    HttpRequest request;
    request.url = StretchUrl(fromSeconds);
    request.headers.Set("Accept", "audio/wav");
    request.caFile = m_caFile;
    // The callback holds the state weakly and copies everything else it needs, never touching the
    // source itself, which may be gone by then.
    std::weak_ptr<State> weakState = m_state;
    auto clock = m_clock;
    const double retrySeconds = m_config.retrySeconds;
    const std::string url = request.url;
    m_transport.Send(std::move(request),
        [weakState, clock, retrySeconds, stretch, fromSeconds, url](HttpResponse response) {
            auto state = weakState.lock();
            if (!state)
                return;
            // Erased whatever the outcome, otherwise a failed stretch could never be requested
            // again. A failure ends here as a warning and a retry time instead of escaping into
            // the transport.
            state->requested.erase(stretch);
            try {
                Receive(*state, fromSeconds, url, response);
                state->retryAfter.erase(stretch);
            } catch (const std::exception& error) {
                engine::LogWarning(std::string("Media microphone: ") + error.what());
                state->retryAfter[stretch] = clock->Now() + retrySeconds;
            }
        });
}

void MediaSoundtrackSource::Receive(
    State& state, double fromSeconds, const std::string& url, const HttpResponse& response)
{
    if (response.transportFailed())
        throw std::runtime_error(
            "GET " + url + " failed: " + std::string(ToString(response.error)) + " " + response.errorText);
    if (response.status != 200)
        throw std::runtime_error(
            "GET " + url + " answered " + std::to_string(response.status) + ": " + response.bodyText());

    WavStreamReader reader(std::make_unique<std::istringstream>(response.bodyText()), "GET " + url);
    const WavFormat& format = reader.format();
    // Stretches are keyed by frame number, so a second rate would put them at the wrong places on
    // the timeline.
    if (state.rate > 0 && format.sampleRate != state.rate)
        throw std::runtime_error("GET " + url + " came at " + std::to_string(format.sampleRate)
            + " Hz after earlier stretches at " + std::to_string(state.rate) + " Hz");
    std::vector<float> samples(static_cast<std::size_t>(format.frames));
    reader.ReadMono(0, samples);
    // Set only after the samples were read, so a reply that cannot be decoded does not fix the
    // rate.
    state.rate = format.sampleRate;
    state.stretches[std::llround(fromSeconds * state.rate)] = std::move(samples);
}

// Drops a stretch only when all of it lies before the limit. At 44100 Hz a limit of 45 s is frame
// 1984500: a full stretch from 20 s ends at 1764000 and goes, while the one from 40 s ends at
// 2646000 and stays.
void MediaSoundtrackSource::Forget(double beforeSeconds)
{
    State& state = *m_state;
    if (state.rate <= 0)
        return;
    const auto beforeFrame = static_cast<std::int64_t>(beforeSeconds * state.rate);
    for (auto it = state.stretches.begin(); it != state.stretches.end();) {
        const auto end = it->first + static_cast<std::int64_t>(it->second.size());
        it = end < beforeFrame ? state.stretches.erase(it) : std::next(it);
    }
}

// All or nothing: frames are gathered in staged first, so a missing one returns false with out
// untouched and the caller can ask again for the same range.
bool MediaSoundtrackSource::Read(std::int64_t first, std::span<float> out)
{
    const State& state = *m_state;
    if (state.rate <= 0)
        return false;
    std::vector<float> staged;
    staged.reserve(out.size());
    // Before the soundtrack's start there is nothing to hear.
    while (staged.size() < out.size() && first + static_cast<std::int64_t>(staged.size()) < 0)
        staged.push_back(0.0f);
    while (staged.size() < out.size()) {
        const std::int64_t frame = first + static_cast<std::int64_t>(staged.size());
        // Finds the first stretch starting after the frame, so the one before it is the only
        // candidate. With stretches at 0 and 882000, frame 900000 falls in the second at offset
        // 18000.
        auto it = state.stretches.upper_bound(frame);
        if (it == state.stretches.begin())
            return false;
        --it;
        const auto& samples = it->second;
        const std::int64_t offset = frame - it->first;
        // The frame lies past this stretch's last sample, in a gap before whatever is stored next.
        if (offset >= static_cast<std::int64_t>(samples.size()))
            return false;
        // Takes what this stretch can give; the loop carries on in the next one when the range
        // crosses a boundary.
        const auto count
            = std::min(out.size() - staged.size(), samples.size() - static_cast<std::size_t>(offset));
        const auto from = samples.begin() + static_cast<std::ptrdiff_t>(offset);
        staged.insert(staged.end(), from, from + static_cast<std::ptrdiff_t>(count));
    }
    std::copy(staged.begin(), staged.end(), out.begin());
    return true;
}

} // namespace platform
