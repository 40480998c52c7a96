// What one preferences change costs on this disk: every change rewrites the
// whole file and flushes it, so the figure grows with the number of keys.
#include "platform/PreferencesFileStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void PreferencesFileStoreChange(benchmark::State& state)
{
    std::string folder = (std::filesystem::temp_directory_path() / "quorin-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    {
        platform::PreferencesFileStore store { platform::DataDirectory(folder) };
        for (int key = 0; key < state.range(0); ++key)
            store.SetString(
                "https://127.0.0.1:8766/wapi/media/" + std::to_string(key) + "_es_ES-saveDate", "2021/03/09");
        int value = 0;
        for (auto _ : state)
            store.SetInt("currentImageRequestCount", ++value);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(PreferencesFileStoreChange)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
