// One offscreen render of a busy screen at the canvas's own size: three
// rows of poster cards, a product list in a clipped scroll view, a faded
// overlay and a bottom bar, about 40 labels and 20 pictures. The labels are
// laid out once and cached, so the steady frame is the first benchmark; the
// second changes one label every frame, as the timeline's clock does.
// "frame_budget_pct" is the render's share, in per cent, of the 16.7 ms of
// a 60 fps frame.
#include "engine/Engine.h"
#include "engine/ManualClock.h"
#include "engine/Scenes.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"
#include "platform/render/OffscreenRenderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Builds a mock app screen from engine nodes, then times how long an offscreen renderer takes to
// draw it. The helpers add labels, card rows, an overlay and a tab bar under one scene root, and
// BusyScreen owns the engine that the scene lives in. The renderer is given a size but no screen,
// so a BusyScreen has to exist before the first render and outlive the last. Both benchmarks
// render once untimed, then loop over Render() without stepping the engine, so layout and input
// work stay out of the figures.
constexpr double frameSeconds = 1.0 / 60;

// Half a second over 100 iterations is 5 ms a frame, or 30 per cent of 1/60 s. Zero iterations
// give 0 instead of a division by zero.
double BudgetPercent(double seconds, benchmark::IterationCount iterations)
{
    return iterations > 0 ? 100.0 * seconds / static_cast<double>(iterations) / frameSeconds : 0.0;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Colour channels run from 0 to 1, so the byte values are divided by 255: 0x1A is 26, about 0.10.
const engine::Color surface { 0x1A / 255.0f, 0x1D / 255.0f, 0x24 / 255.0f, 1 };
const engine::Color primary { 0xF2 / 255.0f, 0xF4 / 255.0f, 0xF8 / 255.0f, 1 };
const engine::Color accent { 0x4B / 255.0f, 1, 0, 1 };

// The seed shifts red and green, so the 18 cards get different pixels and no two share a picture.
// The sums wrap at 256: with seed 2 and x = 60, red is 180 + 80 = 260, stored as 4.
std::shared_ptr<const engine::Texture> Poster(int seed)
{
    auto poster = std::make_shared<engine::Texture>();
    poster->width = 240;
    poster->height = 360;
    // Four bytes a pixel, row by row: 240 x 360 x 4 = 345 600 bytes.
    poster->rgba.resize(static_cast<std::size_t>(poster->width * poster->height) * 4);
    for (int y = 0; y < poster->height; ++y)
        for (int x = 0; x < poster->width; ++x) {
            std::uint8_t* pixel = &poster->rgba[static_cast<std::size_t>(y * poster->width + x) * 4];
            pixel[0] = static_cast<std::uint8_t>((x * 3 + seed * 40) % 256);
            pixel[1] = static_cast<std::uint8_t>((y + seed * 70) % 256);
            pixel[2] = static_cast<std::uint8_t>((x + y) % 256);
            pixel[3] = 255;
        }
    return poster;
}

// Positions count from the parent's top left corner with y pointing up, so a label further down
// has a more negative y. The reference is returned for callers that need to change more, as the
// tab labels do with their alignment.
engine::Text& AddLabel(engine::Node& parent, const std::string& name, const std::string& text, int size,
    engine::Vec2 at, engine::Vec2 box)
{
    engine::Node& node = parent.AddChild(name);
    engine::PlaceAt(node, { 0, 1 }, at, box);
    auto& label = node.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = primary;
    return label;
}

void AddCardRow(engine::Node& screen, int row, float top)
{
    AddLabel(
        screen, "heading" + std::to_string(row), "<b>Most seen</b> this week", 18, { 16, -top }, { 358, 24 });
    engine::Node& strip = screen.AddChild("row" + std::to_string(row));
    engine::PlaceAt(strip, { 0, 1 }, { 0, -top - 32 }, { 390, 220 });
    engine::Node& cards = strip.AddChild("cards");
    // Six cards of 120 plus a spacing of 8 each come to 768, wider than the 390 strip, so part of
    // the row lies outside the scroll view and has to be clipped.
    engine::PlaceAt(cards, { 0, 1 }, { 16, 0 }, { 6 * 128, 220 });
    auto& layout = cards.AddComponent<engine::HorizontalLayout>();
    layout.spacing = 8;
    auto& scroll = strip.AddComponent<engine::ScrollView>();
    scroll.content = cards;
    scroll.vertical = false;
    for (int i = 0; i < 6; ++i) {
        engine::Node& card = cards.AddChild("card" + std::to_string(i));
        // No offset is given because the HorizontalLayout on the parent spaces the cards along the
        // row.
        engine::PlaceAt(card, { 0, 1 }, {}, { 120, 220 });
        engine::Node& poster = card.AddChild("poster");
        engine::PlaceAt(poster, { 0, 1 }, {}, { 120, 180 });
        auto& picture = poster.AddComponent<engine::Image>();
        picture.texture = Poster(row * 6 + i);
        picture.outlineWidth = 2;
        picture.outlineColor = surface;
        AddLabel(
            card, "title", "<b>Film " + std::to_string(row * 6 + i) + "</b>", 15, { 0, -184 }, { 120, 18 });
        AddLabel(card, "year", std::to_string(2000 + i), 13, { 0, -202 }, { 120, 16 });
    }
}

void BuildBusyScreen(engine::Node& screen)
{
    AddLabel(screen, "title", "Discover", 24, { 16, -16 }, { 358, 32 });
    // Rows start 64, 324 and 584 below the top. A row takes 32 + 220 = 252, so the last one ends
    // at 836, just inside the 844 canvas.
    for (int row = 0; row < 3; ++row)
        AddCardRow(screen, row, 64 + static_cast<float>(row) * 260);
    engine::Node& overlay = screen.AddChild("overlay");
    // Spans 80 to 160 above the bottom edge, across the third row's cards, so the translucent
    // panel has pictures to blend with.
    engine::PlaceAt(overlay, { 0, 0 }, { 16, 80 }, { 358, 80 });
    overlay.AddComponent<engine::CanvasGroup>().alpha = 0.8f;
    overlay.AddComponent<engine::Image>().color = surface;
    AddLabel(overlay, "message", "Listening… keep the phone near the TV", 15, { 72, -28 }, { 270, 24 });
    engine::Node& icon = overlay.AddChild("icon");
    engine::PlaceAt(icon, { 0, 0.5f }, { 16, -20 }, { 40, 40 });
    auto& circle = icon.AddComponent<engine::Image>();
    circle.shape = engine::Image::Shape::Ellipse;
    circle.color = accent;
    engine::Node& bar = screen.AddChild("bottomBar");
    engine::PlaceAt(bar, { 0, 0 }, {}, { 390, 64 });
    bar.AddComponent<engine::Image>().color = surface;
    const char* tabs[] = { "Discover", "Search", "Profile" };
    for (int i = 0; i < 3; ++i) {
        engine::Node& tab = bar.AddChild(tabs[i]);
        // Three tabs of 130 fill the 390 width exactly.
        engine::PlaceAt(tab, { 0, 0 }, { static_cast<float>(i) * 130, 0 }, { 130, 64 });
        engine::Node& dot = tab.AddChild("icon");
        engine::PlaceAt(dot, { 0.5f, 1 }, { 0, -8 }, { 24, 24 });
        auto& mark = dot.AddComponent<engine::Image>();
        mark.shape = engine::Image::Shape::Ellipse;
        mark.color = i == 0 ? accent : primary;
        auto& label = AddLabel(tab, "label", tabs[i], 13, { 0, -38 }, { 130, 18 });
        label.alignment = engine::TextAlignment::UpperCenter;
    }
}

class BusyScreen {
public:
    // The engine member is initialised before this body runs, so it exists when the scene is
    // registered and loaded. One step then runs a frame before anyone renders.
    BusyScreen()
    {
        engine::Scenes::Register("Descubre", BuildBusyScreen);
        engine::Scenes::LoadAdditive("Descubre");
        m_engine.Step(frameSeconds);
    }
    // Returns the big heading, which stands in for a clock. The path is looked up on each call, so
    // that small cost is part of the changing-label figure.
    engine::Text& clock() { return *engine::Scenes::Find("Descubre/title")->GetComponent<engine::Text>(); }

private:
    engine::Engine m_engine { std::make_shared<engine::ManualClock>() };
};

void OffscreenRenderOfABusyScreen(benchmark::State& state)
{
    BusyScreen screen;
    platform::OffscreenRenderer shot(390, 844);
    // Fills the label cache before timing starts; otherwise the first iteration would also pay for
    // laying out the text.
    shot.Render();
    // To see what is measured: QUORIN_BENCH_SHOT=busy.png bench_ui_render
    if (const char* file = std::getenv("QUORIN_BENCH_SHOT"))
        shot.SavePng(file);
    // Started after the optional PNG is written, so saving it does not count towards the frame
    // budget.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        shot.Render();
    state.counters["frame_budget_pct"] = BudgetPercent(SecondsSince(start), state.iterations());
    state.counters["labels_cached"] = static_cast<double>(shot.stats().cachedTexts);
}
BENCHMARK(OffscreenRenderOfABusyScreen)->Unit(benchmark::kMillisecond);

void OffscreenRenderWithAChangingLabel(benchmark::State& state)
{
    BusyScreen screen;
    platform::OffscreenRenderer shot(390, 844);
    shot.Render();
    int second = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The remainder is taken before 10 is added, so the text runs from 0:02:10 to 0:02:59 and
        // repeats after 50 frames. Starting at 10 keeps two digits, and so the same text length,
        // throughout.
        screen.clock().text = "0:02:" + std::to_string(10 + second++ % 50);
        shot.Render();
    }
    state.counters["frame_budget_pct"] = BudgetPercent(SecondsSince(start), state.iterations());
}
BENCHMARK(OffscreenRenderWithAChangingLabel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
