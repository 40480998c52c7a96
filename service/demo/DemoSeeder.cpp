#include "service/demo/DemoSeeder.h"

#include "service/demo/DemoCatalogue.h"
#include "service/demo/Soundtrack.h"

#include <string>

namespace service::demo {

namespace {

void Log(const DemoSeedConfig& config, const std::string& line)
{
    if (config.log)
        config.log(line);
}

} // namespace

void SeedDemo(Store& store, recognition::Recognizer& recognizer, const DemoSeedConfig& config)
{
    const std::string key = "demo_catalogue_seed_" + std::to_string(config.seed);
    if (!store.Setting(key)) {
        Log(config, "Writing the demo catalogue (seed " + std::to_string(config.seed) + ")");
        store.ImportCatalogue(
            BuildDemoCatalogue(DemoCatalogueConfig { config.seed, config.now, config.soundtrackSeconds }));
        store.PutSetting(key, std::to_string(config.now));
    }

    if (config.soundtrackSeconds <= 0)
        return;
    std::vector<SoundtrackRecord> missing;
    for (auto& soundtrack : store.Soundtracks()) {
        if (!recognizer.HasMedia(soundtrack.mediaGuid))
            missing.push_back(std::move(soundtrack));
    }
    const int rate = recognizer.config().analysisRate;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        const auto& soundtrack = missing[i];
        const auto media = store.FindMedia(soundtrack.mediaGuid);
        Log(config, "Fingerprinting demo soundtrack " + std::to_string(i + 1) + "/" + std::to_string(missing.size())
                + ": " + (media ? media->title : soundtrack.mediaGuid) + " ("
                + std::to_string(static_cast<int>(soundtrack.seconds)) + " s)");
        const auto samples = Soundtrack(soundtrack.seed).Render(0.0, soundtrack.seconds, rate);
        recognizer.IngestSamples(soundtrack.mediaGuid, samples, rate);
    }
}

} // namespace service::demo
