#include "service/demo/DemoSeeder.h"

#include "service/demo/DemoCatalogue.h"
#include "service/demo/Soundtrack.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace service::demo {

namespace {

void Log(const DemoSeedConfig& config, const std::string& line)
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (config.log)
        config.log(line);
}

} // namespace

void SeedDemo(CatalogueStore& catalogue, SettingStore& settings, recognition::Recognizer& recognizer,
    const DemoSeedConfig& config)
{
    const std::string key = "demo_catalogue_seed_" + std::to_string(config.seed);
    // Set once the pictures' recipes are those of the drawn scenes and silhouettes.
    const std::string picturesKey = key + "_pictures_2";
    if (!settings.Setting(key)) {
        Log(config, "Writing the demo catalogue (seed " + std::to_string(config.seed) + ")");
        catalogue.ImportCatalogue(
            BuildDemoCatalogue(DemoCatalogueConfig { config.seed, config.now, config.soundtrackSeconds }));
        settings.PutSetting(key, std::to_string(config.now));
        settings.PutSetting(picturesKey, "1");
    } else if (!settings.Setting(picturesKey)) {
        // A database from before keeps its catalogue; only the pictures' recipes are renewed.
        Log(config, "Renewing the demo pictures (seed " + std::to_string(config.seed) + ")");
        Catalogue pictures;
        pictures.pictures
            = BuildDemoCatalogue(DemoCatalogueConfig { config.seed, config.now, config.soundtrackSeconds })
                  .pictures;
        catalogue.ImportCatalogue(pictures);
        settings.PutSetting(picturesKey, "1");
    }

    if (config.soundtrackSeconds <= 0)
        return;
    std::vector<SoundtrackRecord> missing;
    for (auto& soundtrack : catalogue.Soundtracks()) {
        if (!recognizer.HasMedia(soundtrack.mediaGuid))
            missing.push_back(std::move(soundtrack));
    }
    if (missing.empty())
        return;

    // Rendering and fingerprinting are independent per media and the recogniser
    // takes ingests from many threads, so the cores share the first start.
    const int rate = recognizer.config().analysisRate;
    const std::size_t workers
        = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, config.maxIngestThreads);
    std::atomic<std::size_t> next { 0 };
    std::atomic<std::size_t> done { 0 };
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto work = [&] {
        for (std::size_t i = next++; i < missing.size(); i = next++) {
            try {
                const auto& soundtrack = missing[i];
                const auto samples = Soundtrack(soundtrack.seed).Render(0.0, soundtrack.seconds, rate);
                recognizer.IngestSamples(soundtrack.mediaGuid, samples, rate);
                const auto media = catalogue.FindMedia(soundtrack.mediaGuid);
                Log(config,
                    "Fingerprinted demo soundtrack " + std::to_string(++done) + "/"
                        + std::to_string(missing.size()) + ": "
                        + (media ? media->title : soundtrack.mediaGuid) + " ("
                        + std::to_string(static_cast<int>(soundtrack.seconds)) + " s)");
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < std::min(workers, missing.size()); ++t)
        threads.emplace_back(work);
    work();
    for (auto& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace service::demo
