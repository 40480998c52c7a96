/*
 * Brings a database up to the demo state in two stages, both of which first check what is already
 * there. Settings keyed by seed tell whether the catalogue and its current picture recipes were
 * written; the recogniser tells which soundtracks it lacks. Those are rendered and ingested by
 * worker threads that take indices from a shared counter, while the calling thread waits, logs and
 * finally joins them. The first error in a worker reaches the caller after all of them have ended.
 */
#include "service/demo/DemoSeeder.h"

#include "service/demo/DemoCatalogue.h"
#include "service/demo/Soundtrack.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace service::demo {

namespace {

// One mutex serves all callers, so config.log gets one line at a time from the workers. The
// callback must not lead to another Log call, which would wait on the lock its own thread holds.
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
        const auto demo
            = BuildDemoCatalogue(DemoCatalogueConfig { config.seed, config.now, config.soundtrackSeconds });
        Log(config,
            config.catalogueStep + "Writing the demo catalogue (seed " + std::to_string(config.seed) + "): "
                + std::to_string(demo.media.size()) + " media, " + std::to_string(demo.products.size())
                + " products, " + std::to_string(demo.pictures.size()) + " pictures");
        catalogue.ImportCatalogue(demo);
        // The settings follow the import, so an import that throws leaves them unset and the next
        // start tries again.
        settings.PutSetting(key, std::to_string(config.now));
        settings.PutSetting(picturesKey, "1");
    } else if (!settings.Setting(picturesKey)) {
        // A database from before keeps its catalogue; only the pictures' recipes are renewed.
        Log(config,
            config.catalogueStep + "Renewing the demo pictures (seed " + std::to_string(config.seed) + ")");
        // Only the pictures are filled in. Their ids hash shape and owner guid, not the time, so
        // they come out the same although now has moved on.
        Catalogue pictures;
        pictures.pictures
            = BuildDemoCatalogue(DemoCatalogueConfig { config.seed, config.now, config.soundtrackSeconds })
                  .pictures;
        catalogue.ImportCatalogue(pictures);
        settings.PutSetting(picturesKey, "1");
    } else if (!config.catalogueStep.empty()) {
        Log(config,
            config.catalogueStep + "The demo catalogue (seed " + std::to_string(config.seed)
                + ") is in place");
    }

    std::vector<SoundtrackRecord> missing;
    if (config.soundtrackSeconds > 0) {
        for (auto& soundtrack : catalogue.Soundtracks()) {
            if (!recognizer.HasMedia(soundtrack.mediaGuid))
                missing.push_back(std::move(soundtrack));
        }
    }
    if (missing.empty()) {
        if (!config.fingerprintStep.empty())
            Log(config, config.fingerprintStep + "Every demo soundtrack is fingerprinted");
        return;
    }

    // Rendering and fingerprinting are independent per media and the recogniser
    // takes ingests from many threads, so the cores share the first start.
    const int rate = recognizer.config().analysisRate;
    // hardware_concurrency may return 0, which the lower bound turns into 1. With 16 cores, 17
    // missing and a limit of 8 this gives 8. maxIngestThreads must be at least 1, as clamp needs
    // its bounds in order.
    const std::size_t workers
        = std::clamp<std::size_t>(std::min<std::size_t>(std::thread::hardware_concurrency(), missing.size()),
            1, config.maxIngestThreads);
    Log(config,
        config.fingerprintStep + "Fingerprinting " + std::to_string(missing.size()) + " demo soundtracks of "
            + std::to_string(static_cast<int>(missing.front().seconds)) + " s on " + std::to_string(workers)
            + (workers == 1 ? " thread" : " threads"));
    std::atomic<std::size_t> next { 0 };
    // Guards done, finished and failure, and is the mutex that progressed waits with.
    std::mutex progressMutex;
    std::condition_variable progressed;
    std::size_t done = 0;
    std::size_t finished = 0; // workers that ran out of soundtracks
    std::exception_ptr failure;
    auto work = [&] {
        // The atomic increment hands an index to exactly one worker.
        for (std::size_t i = next++; i < missing.size(); i = next++) {
            try {
                const auto& soundtrack = missing[i];
                // The length is that of the stored record, not the config's. Rendering and
                // ingesting run outside the lock, or the workers would take turns.
                const auto samples = Soundtrack(soundtrack.seed).Render(0.0, soundtrack.seconds, rate);
                recognizer.IngestSamples(soundtrack.mediaGuid, samples, rate);
                const auto media = catalogue.FindMedia(soundtrack.mediaGuid);
                std::lock_guard lock(progressMutex);
                Log(config,
                    "Fingerprinted demo soundtrack " + std::to_string(++done) + "/"
                        + std::to_string(missing.size()) + ": "
                        + (media ? media->title : soundtrack.mediaGuid) + " ("
                        + std::to_string(static_cast<int>(soundtrack.seconds)) + " s)");
                progressed.notify_all();
            } catch (...) {
                // An exception leaving a thread would end the process. The first is kept and the
                // worker goes on with the rest; unwinding has already released the lock taken
                // inside the try.
                std::lock_guard lock(progressMutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }
        // Counted after failures too, since the waiting loop ends on this number.
        std::lock_guard lock(progressMutex);
        ++finished;
        progressed.notify_all();
    };
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < workers; ++t)
        threads.emplace_back(work);
    {
        // This thread only keeps the log moving: a line a heartbeat when no soundtrack finished.
        const auto started = std::chrono::steady_clock::now();
        std::unique_lock lock(progressMutex);
        while (finished < workers) {
            const std::size_t seen = done;
            // False means a full heartbeat went by with no soundtrack done and workers still
            // running; any progress starts a new wait.
            if (!progressed.wait_for(
                    lock, config.heartbeat, [&] { return finished == workers || done != seen; })) {
                const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::steady_clock::now() - started);
                Log(config,
                    "Fingerprinting demo soundtracks: " + std::to_string(done) + "/"
                        + std::to_string(missing.size()) + " done (" + std::to_string(elapsed.count())
                        + " s so far)");
            }
        }
    }
    // The workers use this function's locals by reference, so they must end before it returns or
    // throws.
    for (auto& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace service::demo
