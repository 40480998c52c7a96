// One frame of a 10 000-item recycling list while a finger drags it: the
// input routing, the scroll view's step, the recycling of the rows that
// leave and enter. "frame_budget_pct" is the frame's share of the 16.7 ms a
// 60 fps screen allows (printed with SI prefixes: 325u is 0.000325);
// "refills" counts the rows filled per frame, to show the list moves.
#include "engine/Engine.h"
#include "engine/ManualClock.h"
#include "engine/Scenes.h"
#include "engine/input/InputRouter.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListData.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>

namespace {

constexpr double frameSeconds = 1.0 / 60;

double BudgetPercent(double seconds, benchmark::IterationCount iterations)
{
    return iterations > 0 ? 100.0 * seconds / static_cast<double>(iterations) / frameSeconds : 0.0;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
constexpr int itemCount = 10000;

struct ProductHolder : engine::ViewsHolder {
    engine::Text* name { nullptr };
    engine::Text* price { nullptr };

    void CollectViews() override
    {
        name = root->Find("name")->GetComponent<engine::Text>();
        price = root->Find("price")->GetComponent<engine::Text>();
    }
};

class ProductList : public engine::RecyclingList<engine::RecyclingListParams, ProductHolder> {
public:
    std::unique_ptr<engine::ListData<int>> Data;
    std::int64_t refills { 0 };

protected:
    void Awake() override
    {
        ScrollView::Awake();
        Data = std::make_unique<engine::ListData<int>>(*this);
    }
    std::unique_ptr<ProductHolder> CreateViewsHolder(int itemIndex) override
    {
        return MakeHolderFromTemplate(itemIndex);
    }
    void UpdateViewsHolder(ProductHolder& holder) override
    {
        ++refills;
        const int item = (*Data)[holder.itemIndex];
        holder.name->text = "Product " + std::to_string(item);
        holder.price->text = std::to_string(item % 100) + ".<size=15>99</size> €";
    }
};

// A product card row: picture, name, price.
void BuildRow(engine::Node& row)
{
    row.AddComponent<engine::Image>();
    engine::PlaceAt(row.AddChild("picture"), { 0, 0.5f }, { 16, 0 }, { 96, 96 });
    row.Find("picture")->AddComponent<engine::Image>();
    engine::Node& name = row.AddChild("name");
    engine::PlaceAt(name, { 0, 1 }, { 128, -16 }, { 240, 40 });
    name.AddComponent<engine::Text>().fontSize = 15;
    engine::Node& price = row.AddChild("price");
    engine::PlaceAt(price, { 0, 0 }, { 128, 16 }, { 240, 24 });
    price.AddComponent<engine::Text>().fontSize = 16;
}

void RecyclingListFrameWhileDragging(benchmark::State& state)
{
    engine::Engine engine(std::make_shared<engine::ManualClock>());
    engine::InputRouter router;
    ProductList* list = nullptr;
    engine::Scenes::Register("Timeline", [&](engine::Node& root) {
        engine::Node& viewport = root.AddChild("list");
        engine::StretchToParent(viewport);
        viewport.AddComponent<engine::Image>();
        list = &viewport.AddComponent<ProductList>();
        list->Params.itemTemplate = BuildRow;
        list->Params.defaultItemSize = 128;
        list->Params.spacing = 8;
    });
    engine::Scenes::LoadAdditive("Timeline");
    engine.Step(frameSeconds);
    std::vector<int> items(itemCount);
    std::iota(items.begin(), items.end(), 0);
    list->Data->InsertItemsAtEnd(std::move(items));
    list->Init();

    // The finger sweeps up the screen, lifts, and goes down again at the
    // bottom: the list keeps moving towards its end, then starts over.
    const engine::Vec2 start { 195, 100 };
    constexpr float sweep = 700;
    constexpr float perFrame = 35;
    engine::Vec2 finger = start;
    router.PointerDown(finger);
    list->refills = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        finger.y += perFrame;
        if (finger.y > start.y + sweep) {
            router.PointerUp(finger);
            if (list->GetNormalizedPosition() <= 0)
                list->ScrollTo(0);
            finger = start;
            router.PointerDown(finger);
        }
        router.PointerMove(finger);
        engine.Step(frameSeconds);
    }
    const double seconds = SecondsSince(begin);
    router.PointerUp(finger);
    state.counters["frame_budget_pct"] = BudgetPercent(seconds, state.iterations());
    state.counters["refills"]
        = benchmark::Counter(static_cast<double>(list->refills), benchmark::Counter::kAvgIterations);
    state.counters["holders"] = list->holderCount();
}
BENCHMARK(RecyclingListFrameWhileDragging)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
