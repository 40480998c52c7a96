#include "platform/audio/MediaSoundtrackSource.h"
#include "platform/audio/PlaybackMicrophone.h"

#include "platform/http/CurlTransport.h"
#include "platform/http/MainThreadPump.h"
#include "support/TempFolder.h"

#include "service/api/HttpServer.h"
#include "service/api/Service.h"
#include "service/demo/DemoCatalogue.h"
#include "service/demo/Soundtrack.h"

#include "engine/MainThreadQueue.h"
#include "engine/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int rate = 44100;

// The value a sample has after the service wrote it as 16-bit PCM and the
// microphone read it back.
float AsSent(float value)
{
    return static_cast<std::int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f) / 32768.0f;
}

} // namespace

// The media microphone against the real service on loopback: the route, the
// query and the WAV it answers are the ones the microphone expects, and what
// it records is the media's own soundtrack from the asked second.
TEST(MediaMicrophoneWithService, RecordsTheDemoSoundtrackTheServicePlays)
{
    testing_support::TempFolder folder;
    service::ServiceConfig config;
    config.databasePath = (folder.path() / "service.db").string();
    config.dataDirectory = (folder.path() / "data").string();
    config.demo = true;
    config.demoSoundtrackSeconds = 0; // no fingerprints needed to play a soundtrack
    service::Service service(config);
    service::HttpServer server(service, { .port = 0, .workerThreads = 2 });
    server.Start();

    const auto catalogue
        = service::demo::BuildDemoCatalogue({ .seed = config.demoSeed, .soundtrackSeconds = 0 });
    ASSERT_FALSE(catalogue.soundtracks.empty());
    const std::string guid = catalogue.soundtracks.back().mediaGuid;

    engine::MainThreadQueue queue;
    platform::CurlTransport transport(queue);
    auto clock = std::make_shared<engine::ManualClock>();
    platform::PlaybackMicrophone microphone("media:" + guid,
        std::make_unique<platform::MediaSoundtrackSource>(transport, server.Origin() + "/wapi", guid, clock),
        95.25, clock);

    auto clip = microphone.Start("", false, 60, rate);
    clock->Advance(1.0);
    ASSERT_TRUE(testing_http::DrainUntil(queue, [&] { return microphone.GetPosition("") == rate; }));

    const auto expected
        = service::demo::Soundtrack(service::demo::SoundtrackSeed(guid)).Render(95.25, 1.0, rate);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(rate));
    std::vector<float> recorded(rate);
    clip->GetData(recorded, 0);
    for (std::size_t i = 0; i < recorded.size(); ++i)
        ASSERT_EQ(recorded[i], AsSent(expected[i])) << "frame " << i;
    transport.Shutdown();
}
