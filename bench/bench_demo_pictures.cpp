// The demo's pictures at first start: writing the catalogue only writes their
// recipes, and each picture is drawn when it is first asked for. The costs
// are the catalogue build, one picture of each shape, and the whole set.

#include "service/demo/DemoCatalogue.h"
#include "service/demo/PictureRenderer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const service::Catalogue& Demo()
{
    static const auto catalogue = service::demo::BuildDemoCatalogue({ 1, 1'000'000, 180 });
    return catalogue;
}

void BM_BuildDemoCatalogue(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(service::demo::BuildDemoCatalogue({ 1, 1'000'000, 180 }));
}
BENCHMARK(BM_BuildDemoCatalogue)->Unit(benchmark::kMillisecond);

// The n-th picture of the first kind the recipe starts with (poster, banner, product, logo).
void BM_RenderOnePicture(benchmark::State& state, std::string kind)
{
    std::string recipe;
    for (const auto& picture : Demo().pictures)
        if (picture.recipe.find(kind) != std::string::npos) {
            recipe = picture.recipe;
            break;
        }
    if (recipe.empty()) {
        state.SkipWithError(("no " + kind + " picture in the demo").c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(service::demo::RenderPicturePng(recipe));
}
BENCHMARK_CAPTURE(BM_RenderOnePicture, poster, std::string("poster"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderOnePicture, banner, std::string("banner"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderOnePicture, product, std::string("product"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderOnePicture, logo, std::string("logo"))->Unit(benchmark::kMillisecond);

void BM_RenderEveryDemoPicture(benchmark::State& state)
{
    for (auto _ : state)
        for (const auto& picture : Demo().pictures)
            benchmark::DoNotOptimize(service::demo::RenderPicturePng(picture.recipe));
    state.counters["pictures"] = static_cast<double>(Demo().pictures.size());
}
BENCHMARK(BM_RenderEveryDemoPicture)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
