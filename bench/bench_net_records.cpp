// Reading a timeline page into records against the bare JSON parse of the
// same bytes: the records' own cost is the difference.

#include "app/api/DataSchemes.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace quorin::DataSchemes;

namespace {

// One page as the service sends it: 100 appearances with 36-character guids.
std::string TimelinePage()
{
    std::vector<ProductTimelineData> page;
    for (int i = 0; i < 100; ++i) {
        char guid[40];
        std::snprintf(guid, sizeof guid, "5f0c%04x-9a1b-4c2d-8e3f-a1b2c3d4e5f6", i);
        page.push_back({ "0d9e1f2a-3b4c-4d5e-8f60-718293a4b5c6", i % 3 == 0 ? 1 : 0, guid, i % 4 == 0 ? 0 : 1,
            12.5f + 7.25f * static_cast<float>(i) });
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::array();
    for (const auto& entry : page)
        json.push_back(WriteRecord(entry));
    return json.dump();
}

const std::string& Page()
{
    static const std::string page = TimelinePage();
    return page;
}

void BM_BareJsonParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(Page()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Page().size()));
}
BENCHMARK(BM_BareJsonParse);

void BM_TimelinePageToRecords(benchmark::State& state)
{
    for (auto _ : state) {
        auto records = ParseList<ProductTimelineData>(Page());
        if (!records || records->size() != 100)
            state.SkipWithError("page did not read as 100 records");
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Page().size()));
}
BENCHMARK(BM_TimelinePageToRecords);

} // namespace

BENCHMARK_MAIN();
