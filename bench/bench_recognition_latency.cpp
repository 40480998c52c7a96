// How long the app listens before an exact match opens the timeline: the
// whole app on a manual clock, its automatic search (the --auto-search path)
// listening to demo soundtracks played into the media microphone at random
// media and offsets, the real service in-process. Prints one table: per
// noise level the seconds of audio from the start of listening to the exact
// match (median and 90th percentile), how many searches found their media,
// and how far the second the timeline opens at is from the one playing.
//
//   bench_recognition_latency                       40 searches per noise level
//   bench_recognition_latency --trials 100 --seed 3
//   bench_recognition_latency --first 2 --interval 1   other design timings
#include "app/App.h"
#include "app/api/QuorinEndPoints.h"
#include "app/automation/AutoSearch.h"
#include "app/core/QuorinManager.h"
#include "app/net/ServiceConnection.h"
#include "app/screens/SearchEngineDesign.h"
#include "app/search/SearchEngine.h"

#include "service/api/Service.h"
#include "service/demo/DemoCatalogue.h"

#include "platform/PreferencesMemoryStore.h"
#include "platform/audio/CurrentMicrophone.h"
#include "platform/audio/MakeMicrophone.h"
#include "platform/http/InProcessTransport.h"

#include "engine/ManualClock.h"
#include "engine/Scenes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Options {
    int trials { 40 }; // searches per noise level
    unsigned seed { 1 };
    std::optional<float> firstTime; // s; the design's when absent
    std::optional<float> sendingInterval; // s
};

constexpr double soundtrackSeconds = 180.0; // what the embedded service gives each demo media
constexpr double frameSeconds = 1.0 / 60;
// Simulated seconds a search may take: the design's maximum plus extra time
// and the start-up before it, with room to spare.
constexpr double trialLimitSeconds = 40.0;
// Offsets stay this far from the soundtrack's end, so a search never runs
// out of indexed audio.
constexpr double tailSeconds = 30.0;
constexpr double serviceEpoch = 1'750'000'000.0; // s since 1970: the service's clock starts here
const std::vector<std::optional<double>> noiseLevels { std::nullopt, 0.0 };

struct Media {
    std::string guid;
    std::string title;
};

struct Outcome {
    bool found { false };
    bool rightMedia { false };
    double listened { 0 }; // s of audio heard
    double timeError { 0 }; // s, timeline time minus playing position
};

class Folder {
public:
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "quorin-latency-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~Folder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

std::string TargetOf(const std::string& url)
{
    const auto scheme = url.find("://");
    const auto pathStart = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return pathStart == std::string::npos ? "/" : url.substr(pathStart);
}

platform::HttpResponse Serve(service::Service& service, const platform::HttpRequest& request)
{
    service::Request serviceRequest;
    serviceRequest.method = request.method;
    serviceRequest.SetTarget(TargetOf(request.url));
    for (const auto& [name, value] : request.headers.fields())
        serviceRequest.headers.Set(name, value);
    serviceRequest.body.assign(request.body.begin(), request.body.end());
    serviceRequest.secure = true;
    const service::Response reply = service.Handle(serviceRequest);
    platform::HttpResponse response;
    response.status = reply.status;
    response.body.assign(reply.body.begin(), reply.body.end());
    response.headers.Set("Content-Type", reply.contentType);
    return response;
}

// The clock of the trial that runs now; the one service reads it.
std::shared_ptr<engine::ManualClock> currentClock;

// One search, as `quorin --headless --auto-search --exit-on-timeline --mic
// media:GUID@FROM [--mic-noise-db N]` runs it, on a fresh app.
Outcome RunTrial(service::Service& service, const Options& options, const Media& media, double from,
    std::optional<double> snrDb)
{
    Folder folder;
    currentClock = std::make_shared<engine::ManualClock>();
    platform::DeviceInfo device;
    device.deviceUniqueIdentifier = "latency-bench";
    quorin::PlatformServices services { platform::DataDirectory(folder.path()),
        std::make_unique<platform::PreferencesMemoryStore>(), std::move(device) };
    quorin::App app(std::move(services), currentClock);
    platform::InProcessTransport transport(app.engine().mainThreadQueue(),
        [&service](const platform::HttpRequest& request) { return Serve(service, request); });
    quorin::ServiceConnection connection(transport);
    const std::string baseUrl = "https://service.bench:8766/wapi";
    quorin::QuorinEndPoints::SetNewBaseURL(baseUrl);
    app.services().microphone = platform::MakeMicrophone(
        "media:" + media.guid + "@" + std::to_string(from), snrDb, { currentClock, &transport, baseUrl });
    app.Start();
    std::ostringstream out;
    engine::Scenes::CreateKeptNode("autoSearch").AddComponent<quorin::AutoSearch>(out, true);

    const int maxFrames = static_cast<int>(trialLimitSeconds / frameSeconds);
    bool timingSet = false;
    for (int frame = 0; frame < maxFrames && !app.quitRequested(); ++frame) {
        app.engine().Step(frameSeconds);
        if (!timingSet && quorin::QuorinManager::HasInstance()) {
            if (quorin::SearchEngine* engine = quorin::QuorinManager::Instance().search_engine.getIfAlive()) {
                // Read by the audio search the search screen makes.
                if (options.firstTime)
                    engine->audioSearchEvents.firstTime = *options.firstTime;
                if (options.sendingInterval)
                    engine->audioSearchEvents.sendingInterval = *options.sendingInterval;
                timingSet = true;
            }
        }
    }
    app.End();

    Outcome outcome;
    const std::string line = out.str();
    if (line.empty())
        return outcome;
    const nlohmann::json report = nlohmann::json::parse(line.substr(0, line.find('\n')));
    outcome.listened = report["listened"].get<double>();
    if (report["event"] != "timeline")
        return outcome;
    outcome.found = true;
    outcome.rightMedia = report["media"] == media.guid;
    outcome.timeError = report["time"].get<double>() - report["mic_position"].get<double>();
    return outcome;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(std::lround(fraction * static_cast<double>(values.size() - 1)));
    return values[at];
}

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--trials" && hasValue)
            options.trials = std::atoi(argv[++i]);
        else if (arg == "--seed" && hasValue)
            options.seed = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (arg == "--first" && hasValue)
            options.firstTime = std::strtof(argv[++i], nullptr);
        else if (arg == "--interval" && hasValue)
            options.sendingInterval = std::strtof(argv[++i], nullptr);
        else {
            std::cerr
                << "usage: bench_recognition_latency [--trials N] [--seed N] [--first S] [--interval S]\n";
            std::exit(2);
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);
    Folder serviceFolder;
    service::ServiceConfig config;
    config.databasePath = (serviceFolder.path() / "service.db").string();
    config.dataDirectory = (serviceFolder.path() / "data").string();
    config.demo = true;
    config.demoSoundtrackSeconds = soundtrackSeconds;
    config.passwordHashIterations = 1000;
    config.clock = [] { return serviceEpoch + (currentClock ? currentClock->Now() : 0.0); };
    config.log = [](std::string_view) {};
    service::Service service(config);

    const service::Catalogue catalogue
        = service::demo::BuildDemoCatalogue({ config.demoSeed, 0, soundtrackSeconds });
    std::vector<Media> media;
    for (const auto& soundtrack : catalogue.soundtracks)
        for (const auto& record : catalogue.media)
            if (record.guid == soundtrack.mediaGuid)
                media.push_back({ record.guid, record.title });

    const float first = options.firstTime.value_or(quorin::SearchEngineDesign::audioFirstTime);
    const float interval = options.sendingInterval.value_or(quorin::SearchEngineDesign::audioSendingInterval);
    std::printf("Recognition latency: %d searches per noise level over %zu demo media (%.0f s soundtracks),\n"
                "first chunk %.2f s, then one every %.2f s, results asked for every %.2f s; seed %u\n\n",
        options.trials, media.size(), soundtrackSeconds, first, interval,
        quorin::SearchEngineDesign::audioAskResultsInterval, options.seed);
    std::printf("%-8s %8s %8s %14s %14s %16s %14s\n", "noise", "found", "right", "listened p50",
        "listened p90", "|time err| p50", "|time err| max");

    std::mt19937 random(options.seed);
    std::uniform_int_distribution<std::size_t> pickMedia(0, media.size() - 1);
    std::uniform_real_distribution<double> pickOffset(0.0, soundtrackSeconds - tailSeconds);
    for (const std::optional<double>& snr : noiseLevels) {
        int found = 0;
        int right = 0;
        std::vector<double> listened;
        std::vector<double> errors;
        for (int trial = 0; trial < options.trials; ++trial) {
            const Media& playing = media[pickMedia(random)];
            const double from = pickOffset(random);
            const Outcome outcome = RunTrial(service, options, playing, from, snr);
            if (!outcome.found)
                continue;
            ++found;
            if (!outcome.rightMedia)
                continue;
            ++right;
            listened.push_back(outcome.listened);
            errors.push_back(std::abs(outcome.timeError));
        }
        const std::string noise = snr ? std::to_string(static_cast<int>(*snr)) + " dB" : "clean";
        std::printf("%-8s %5d/%-3d %5d/%-3d %12.2f s %12.2f s %14.3f s %12.3f s\n", noise.c_str(), found,
            options.trials, right, options.trials, Percentile(listened, 0.5), Percentile(listened, 0.9),
            Percentile(errors, 0.5), Percentile(errors, 1.0));
    }
    currentClock.reset();
    return 0;
}
