// A response-cache hit, from the memory map and from the entry file, against
// the bare JSON parse of the same bytes that every caller does next anyway.

#include "app/api/DataSchemes.h"
#include "app/net/Cache.h"
#include "platform/PreferencesMemoryStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

using namespace quorin;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kKey
    = "https://service:8766/wapi/media/m1/ptl?page=0&page_size=100&just_outstanding=0_ca_ES";

std::string Reply()
{
    nlohmann::ordered_json json = nlohmann::ordered_json::array();
    for (int i = 0; i < 100; ++i) {
        DataSchemes::ProductTimelineData entry { "0d9e1f2a-3b4c-4d5e-8f60-718293a4b5c6", 0,
            "5f0c" + std::to_string(1000 + i) + "-9a1b-4c2d-8e3f-a1b2c3d4e5f6", 1,
            3.5f * static_cast<float>(i) };
        json.push_back(DataSchemes::WriteRecord(entry));
    }
    return json.dump();
}

// A data folder with the reply saved once, removed when the program ends.
struct SavedReply {
    SavedReply()
    {
        fs::create_directories(folder);
        Cache(preferences, folder).Save(kKey, reply);
    }
    ~SavedReply() { fs::remove_all(folder); }

    fs::path folder
        = fs::temp_directory_path() / ("quorin-bench-cache-" + std::to_string(std::random_device {}()));
    platform::PreferencesMemoryStore preferences;
    std::string reply = Reply();
};

SavedReply& Saved()
{
    static SavedReply saved;
    return saved;
}

void BM_BareJsonParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(Saved().reply));
}
BENCHMARK(BM_BareJsonParse);

void BM_CacheHitFromMemory(benchmark::State& state)
{
    Cache cache(Saved().preferences, Saved().folder);
    if (!cache.Get(kKey))
        state.SkipWithError("entry not found");
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.Get(kKey));
}
BENCHMARK(BM_CacheHitFromMemory);

// A fresh cache each time has an empty memory map, as on the first read of a run.
void BM_CacheHitFromDisk(benchmark::State& state)
{
    for (auto _ : state) {
        Cache cache(Saved().preferences, Saved().folder);
        auto bytes = cache.Get(kKey);
        if (!bytes)
            state.SkipWithError("entry not found");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_CacheHitFromDisk);

} // namespace

BENCHMARK_MAIN();
