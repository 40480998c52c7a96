// What a screen change costs the main thread: the contexts controller's
// switch, the page report, the change broadcast, the bar's move, and the
// frame in which the old scene goes and the new one is built. Also what one
// write of the persisted environment costs when the store is the real file.
#include "app/App.h"
#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/core/QuorinManager.h"

#include "platform/DevLog.h"
#include "platform/PreferencesFileStore.h"
#include "platform/PreferencesMemoryStore.h"

#include "engine/ManualClock.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr double frame = 1.0 / 60;

struct TempFolder {
    std::string path { (std::filesystem::temp_directory_path() / "quorin-bench-XXXXXX").string() };
    bool made { ::mkdtemp(path.data()) != nullptr };
    ~TempFolder() { std::filesystem::remove_all(path); }
};

quorin::PlatformServices Services(const std::string& folder, bool realPreferences)
{
    std::unique_ptr<platform::Preferences> preferences;
    if (realPreferences)
        preferences = std::make_unique<platform::PreferencesFileStore>(platform::DataDirectory(folder));
    else
        preferences = std::make_unique<platform::PreferencesMemoryStore>();
    preferences->SetInt("TutorialSeen", 1);
    return { platform::DataDirectory(folder), std::move(preferences), platform::DeviceInfo {} };
}

void ScreenChangeWithItsFrame(benchmark::State& state)
{
    TempFolder folder;
    if (!folder.made) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    platform::DevLog quiet; // drops the developer log
    quiet.Install();
    quorin::App app(Services(folder.path, false), std::make_shared<engine::ManualClock>());
    app.Start();
    quorin::NetworkController::isRSInitialized = true;
    for (int i = 0; i < 60; ++i)
        app.engine().Step(frame);
    quorin::QuorinManager& manager = quorin::QuorinManager::Instance();

    bool toSearch = true;
    for (auto _ : state) {
        if (toSearch)
            manager.ChangeContext("Search");
        else
            manager.Back();
        toSearch = !toSearch;
        app.engine().Step(frame);
    }
}
BENCHMARK(ScreenChangeWithItsFrame)->Unit(benchmark::kMicrosecond);

void EnvironmentWriteToTheFileStore(benchmark::State& state)
{
    TempFolder folder;
    if (!folder.made) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    platform::DevLog quiet;
    quiet.Install();
    quorin::App app(Services(folder.path, true), std::make_shared<engine::ManualClock>());
    quorin::EnvironmentDataManager::Initialize();
    std::int64_t created = 1714557600;
    for (auto _ : state)
        quorin::EnvironmentDataManager::setRecognitionSession(
            "c9f0f895-fb98-4b91-99f5-1a0e2d8c7a64", ++created);
}
BENCHMARK(EnvironmentWriteToTheFileStore)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
