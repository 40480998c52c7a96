#pragma once

#include "app/TestApp.h"
#include "app/core/ContextsController.h"

#include "app/api/QuorinEndPoints.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/core/contexts/Timeline.h"
#include "app/net/ServiceConnection.h"
#include "app/search/APIAudioChunk.h"
#include "app/search/SearchAccess.h"
#include "app/search/SearchEngine.h"

#include "service/demo/DemoCatalogue.h"

#include "platform/audio/CurrentMicrophone.h"
#include "platform/audio/MakeMicrophone.h"

#include "engine/Component.h"
#include "engine/Scenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace apptest {

// The demo catalogue the in-process service holds, for the guids of its
// media and soundtracks.
inline const service::Catalogue& DemoCatalogue(double soundtrackSeconds)
{
    static const service::Catalogue catalogue
        = service::demo::BuildDemoCatalogue({ 7, 0, soundtrackSeconds });
    return catalogue;
}

// The catalogue media that have a soundtrack: films and episodes.
inline std::vector<service::MediaRecord> MediaWithSoundtracks(double soundtrackSeconds)
{
    const service::Catalogue& catalogue = DemoCatalogue(soundtrackSeconds);
    std::vector<service::MediaRecord> media;
    for (const service::SoundtrackRecord& soundtrack : catalogue.soundtracks)
        for (const service::MediaRecord& record : catalogue.media)
            if (record.guid == soundtrack.mediaGuid)
                media.push_back(record);
    return media;
}

// One candidate as the service lists it.
struct Candidate {
    const service::MediaRecord& media;
    double coincidence { 0 };
    double time { 0 };
};

inline std::string ResultsJson(const std::vector<Candidate>& candidates)
{
    std::string json = "[";
    for (const Candidate& candidate : candidates) {
        if (json.size() > 1)
            json += ",";
        json += R"({"coincidence":)" + std::to_string(candidate.coincidence) + R"(,"media_guid":")"
            + candidate.media.guid + R"(","media_type":)"
            + std::to_string(static_cast<int>(candidate.media.type)) + R"(,"time":)"
            + std::to_string(candidate.time) + "}";
    }
    return json + "]";
}

// Notes the audio chunks in the data directory after every frame's
// updates, before the replies of the frame are handled: a chunk is deleted
// as soon as its upload is answered, often within the frame it was cut.
class ChunkWatcher final : public engine::Component {
public:
    struct Chunk {
        std::string name;
        double seenAt { 0 }; // seconds of real time since the app started
        std::uintmax_t bytes { 0 };
    };

    std::filesystem::path folder;
    std::vector<Chunk> chunks;

    int FramesIn(std::size_t chunk) const { return static_cast<int>((chunks.at(chunk).bytes - 44) / 2); }

protected:
    void LateUpdate() override
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with("temporalAudio"))
                continue;
            bool known = false;
            for (const Chunk& chunk : chunks)
                known = known || chunk.name == name;
            if (!known)
                chunks.push_back({ name, engine::Time::Current().realtimeSinceStartup(), entry.file_size() });
        }
    }
};

// The app on the search screen with the real service in-process, its clock
// following the run, and demo soundtracks of `soundtrackSeconds`.
class AudioSearchFixture : public ::testing::Test {
protected:
    static constexpr double soundtrackSeconds = 30.0;

    AudioSearchFixture()
        : app(TestAppOptions { .soundtrackSeconds = soundtrackSeconds, .serviceOnEngineClock = true })
    {
    }

    void OpenSearchScreen()
    {
        // A real session from the service, not the stand-in StartUp gives.
        ASSERT_TRUE(app.RunUntil(
            [this] { return !app.currentScreen().empty() && app.manager().bottom_bar.alive(); }, 5.0));
        ASSERT_FALSE(quorin::EnvironmentDataManager::getRecognitionSessionID().empty());
        app.manager().ChangeContext("Search");
        ASSERT_TRUE(
            app.RunUntil([] { return engine::FindObjectOfType<quorin::SearchAccess>() != nullptr; }, 1.0));
        app.RunFrames(2);
    }

    quorin::SearchEngine& searchEngine() { return app.manager().search_engine.get(); }
    quorin::SearchAccess& screen() { return *engine::FindObjectOfType<quorin::SearchAccess>(); }
    quorin::APIAudioChunk& audioSearch() { return *searchEngine().audioSearch; }
    quorin::Timeline& timeline()
    {
        return app.manager().contexts_controller->GetContext<quorin::Timeline>("Timeline");
    }
    double now() { return app.engine().time().realtimeSinceStartup(); }

    // Frames of the app with the feeder room's time moving along.
    void Run(double seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds / TestApp::frameSeconds));
        for (int i = 0; i < frames; ++i) {
            app.microphone().Advance(TestApp::frameSeconds);
            app.RunFrames(1);
        }
    }

    bool RunUntil(const std::function<bool()>& condition, double maxSeconds)
    {
        const int frames = static_cast<int>(std::lround(maxSeconds / TestApp::frameSeconds));
        for (int i = 0; i < frames; ++i) {
            if (condition())
                return true;
            Run(TestApp::frameSeconds);
        }
        return condition();
    }

    ChunkWatcher& WatchChunks()
    {
        auto& watcher = engine::Scenes::CreateKeptNode("chunkWatcher").AddComponent<ChunkWatcher>();
        watcher.folder = app.dataDirectory();
        return watcher;
    }

    // The microphone plays a demo soundtrack from `seconds` on, fetched from
    // the service, with pink noise at `snrDb` when given.
    std::shared_ptr<platform::Microphone> PlayMedia(
        const std::string& guid, double seconds, std::optional<double> snrDb = std::nullopt)
    {
        // The app's clock, shared without being owned: the app outlives the
        // microphone.
        std::shared_ptr<engine::Clock> clock(std::shared_ptr<void> {}, &app.clock());
        auto microphone = platform::MakeMicrophone("media:" + guid + "@" + std::to_string(seconds), snrDb,
            { clock, &quorin::ServiceConnection::Current().transport(), InProcessService::baseUrl });
        platform::SetCurrentMicrophone(microphone);
        return microphone;
    }

    // The recognition job of the search, once it exists.
    std::string JobGuid() const { return quorin::QuorinEndPoints::recognition_job.value_or(""); }

    // The service answers the job's status and results polls with these.
    void ScriptJob(int status, const std::vector<Candidate>& candidates)
    {
        const std::string resultsJson = ResultsJson(candidates);
        app.service().ClearReplies();
        app.service().ReplyTo("/" + JobGuid(), 200,
            R"({"guid":")" + JobGuid() + R"(","status":)" + std::to_string(status) + "}");
        app.service().ReplyTo("/" + JobGuid() + "/results", 200, resultsJson);
    }

    TestApp app;
};

} // namespace apptest
