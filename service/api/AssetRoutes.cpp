/*
 * Serves two open GET routes: a stored picture, and a WAV rendered on request from a soundtrack's
 * seed. Both look up their first path parameter and throw a 404 ApiError when it matches nothing.
 * The audio route then checks its query numbers before it renders, which bounds the work one
 * request can ask for.
 */
#include "service/api/AssetRoutes.h"

#include "service/api/ApiError.h"
#include "service/demo/Soundtrack.h"
#include "service/recognition/Wav.h"

#include <charconv>
#include <cmath>

namespace service {

namespace {

struct DemoAudioLimits {
    double maxSeconds { 120.0 }; // s per request: a few chunks' worth, and a bounded render
    double maxFrom { 24.0 * 3600.0 }; // s: no media is longer than a day
    int defaultRate { 44100 }; // Hz: what the app's microphone records
    int minRate { 8000 };
    int maxRate { 48000 };
};

constexpr DemoAudioLimits demoAudio {};

// An absent parameter gives `fallback`; one that is present but empty or malformed is a 400, not
// the fallback.
double QueryReal(const Request& request, const char* key, double fallback)
{
    const auto text = request.QueryValue(key);
    if (!text)
        return fallback;
    double value = 0;
    const auto [last, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars stops at the first character it can't use, so "10s" parses as 10 with `last`
    // short of the end and is refused. It also accepts "inf" and "nan", which isfinite turns away
    // before they reach the range checks.
    if (text->empty() || error != std::errc() || last != text->data() + text->size() || !std::isfinite(value))
        throw ApiError(400, std::string("Query parameter '") + key + "' must be a number");
    return value;
}

} // namespace

// The lambdas capture `this`, so this object must live as long as the router may call them.
void AssetRoutes::Register(Router& router)
{
    using A = Router::Access;
    router.Add("GET", "pictures/{id}", A::Open, [this](RequestContext& c) { return Picture(c); });
    router.Add("GET", "demo/audio/{guid}", A::Open, [this](RequestContext& c) { return DemoAudio(c); });
}

Response AssetRoutes::Picture(RequestContext& context)
{
    auto picture = _pictures.Load(context.Param(0));
    if (!picture)
        throw ApiError(404, "Can't find the picture " + context.Param(0));
    return Response { 200, picture->contentType, std::move(picture->bytes) };
}

Response AssetRoutes::DemoAudio(RequestContext& context)
{
    const auto soundtrack = _catalogue.FindSoundtrack(context.Param(0));
    if (!soundtrack)
        throw ApiError(404, "No demo soundtrack for the media " + context.Param(0));
    const double from = QueryReal(context.request, "from", 0.0);
    const double seconds = QueryReal(context.request, "seconds", 10.0);
    const double rate = QueryReal(context.request, "rate", demoAudio.defaultRate);
    if (from < 0 || from > demoAudio.maxFrom)
        throw ApiError(
            400, "Query parameter 'from' must be between 0 and " + std::to_string(demoAudio.maxFrom));
    if (seconds <= 0 || seconds > demoAudio.maxSeconds)
        throw ApiError(400,
            "Query parameter 'seconds' must be above 0 and at most "
                + std::to_string(static_cast<int>(demoAudio.maxSeconds)));
    // The rate is parsed as a real number: 44100.5 differs from its floor and is refused, so the
    // casts to int below lose nothing.
    if (rate < demoAudio.minRate || rate > demoAudio.maxRate || rate != std::floor(rate))
        throw ApiError(400, "Query parameter 'rate' must be a whole number of Hz from 8000 to 48000");
    const demo::Soundtrack track(soundtrack->seed);
    const auto samples = track.Render(from, seconds, static_cast<int>(rate));
    const auto wav = recognition::EncodeWav(samples, static_cast<int>(rate));
    return Response { 200, "audio/wav", std::string(wav.begin(), wav.end()) };
}

} // namespace service
