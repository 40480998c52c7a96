#pragma once

#include "platform/audio/MicrophoneConfig.h"
#include "platform/audio/PcmSource.h"
#include "platform/http/HttpResponse.h"

#include "engine/Clock.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

class HttpTransport;

// A demo media's soundtrack from the service's demo audio route
// (GET {base}/demo/audio/{guid}?from=S&seconds=N, a WAV reply), fetched in
// stretches on a fixed grid of seconds, kept requested ahead of the playing
// position and forgotten once well behind it. Main thread only; replies
// that arrive after the source is gone are dropped.
class MediaSoundtrackSource final : public PcmSource {
public:
    // `caFile`: the certificate authorities to trust for a service with its
    // own certificate (see HttpRequest); empty for the system's.
    MediaSoundtrackSource(HttpTransport& transport, std::string serviceBaseUrl, std::string mediaGuid,
        std::shared_ptr<engine::Clock> clock, SoundtrackFetchConfig config = {}, std::string caFile = {});

    int sampleRate() const override { return m_state->rate; }
    std::optional<std::int64_t> frameCount() const override { return std::nullopt; }
    bool Read(std::int64_t first, std::span<float> out) override;
    void Want(double fromSeconds, double playingSeconds) override;

    // The request URL of the stretch that starts at `fromSeconds`.
    std::string StretchUrl(double fromSeconds) const;

private:
    struct State {
        int rate { 0 }; // Hz, from the first reply
        std::map<std::int64_t, std::vector<float>> stretches; // by first frame
        std::set<std::int64_t> requested; // stretch numbers asked for and not yet answered
        std::map<std::int64_t, double> retryAfter; // stretch number -> clock reading
    };

    void Request(std::int64_t stretch);
    // Stores a stretch's reply; throws std::runtime_error saying what was
    // wrong with it.
    static void Receive(
        State& state, double fromSeconds, const std::string& url, const HttpResponse& response);
    void Forget(double beforeSeconds);

    HttpTransport& m_transport;
    std::string m_baseUrl;
    std::string m_mediaGuid;
    std::shared_ptr<engine::Clock> m_clock;
    SoundtrackFetchConfig m_config;
    std::string m_caFile;
    std::shared_ptr<State> m_state { std::make_shared<State>() };
};

} // namespace platform
