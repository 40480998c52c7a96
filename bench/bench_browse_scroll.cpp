// What the browsing lists cost a frame while they move, on the whole app
// (headless, manual clock) and the real service library in-process:
//  - the catalogue of a film with 500 products, dragged from top to bottom
//    while its pages come in;
//  - the timeline of a film following playback by itself.
// "mean_pct", "p95_pct" and "worst_pct" are the mean frame's share of the
// 16.7 ms of a 60 fps screen, its 95th percentile and the slowest, with
// what the in-process double does in the caller's thread taken off: the
// service's answering (on a phone it runs on the server) and the transport
// worker's jobs, the decoding of pictures and the response cache's file
// writes (the real transport runs them on its own thread); "all_in_pct"
// leaves both in. For the catalogue,
// "max_pages_in_flight" is the most page requests outstanding at once and
// "rows" what the list held at the end (250 for 500 products).
#include "app/TestApp.h"
#include "bench/support/FrameCosts.h"

#include "app/browse/IncrementalCatalogue.h"
#include "app/core/ContextsController.h"
#include "app/core/contexts/Catalogue.h"
#include "app/core/contexts/Timeline.h"
#include "app/timeline/IncrementalTimeline.h"

#include "platform/DevLog.h"

#include "engine/Scenes.h"
#include "engine/Spawn.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace wire = quorin::DataSchemes;

constexpr int catalogueProducts = 500;
// The demo catalogue's own products, whose pictures the bench's reuse.
constexpr int demoProducts = 72;
// How far the finger moves the catalogue a frame: a brisk, steady scroll.
constexpr float scrollPerFrame = 40;
constexpr const char* benchFilm = "bench-film-500";

void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "sqlite error";
        sqlite3_free(error);
        throw std::runtime_error(message + " in " + sql);
    }
}

// The demo film with the longest timeline.
std::string BusiestFilm(const std::filesystem::path& database)
{
    sqlite3* db = nullptr;
    sqlite3_open(database.string().c_str(), &db);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db,
        "SELECT t.media_guid FROM timeline t JOIN media m ON m.guid = t.media_guid WHERE m.media_type = 0 "
        "GROUP BY t.media_guid ORDER BY COUNT(*) DESC LIMIT 1",
        -1, &query, nullptr);
    std::string guid;
    if (query && sqlite3_step(query) == SQLITE_ROW)
        guid = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
    sqlite3_finalize(query);
    sqlite3_close(db);
    return guid;
}

// A film whose timeline names 500 products of its own, added to the
// service's database beside the demo catalogue.
void AddFilmWithProducts(const std::filesystem::path& database)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(database.string().c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + database.string());
    Exec(db, "BEGIN");
    Exec(db,
        "INSERT INTO media (guid, media_type, title, title_folded, description, cast_text, director, "
        "duration, "
        "production_year, register_time, icon_picture, bg_picture, series_guid, season_number, "
        "chapter_number, "
        "number_of_seasons) SELECT '"
            + std::string(benchFilm)
            + "', 0, 'Quinientos', 'quinientos', description, cast_text, director, duration, "
              "production_year, "
              "register_time, icon_picture, bg_picture, NULL, 0, '', 0 FROM media WHERE media_type = 0 LIMIT "
              "1");
    for (int i = 0; i < catalogueProducts; ++i) {
        const std::string guid = "bench-product-" + std::to_string(i);
        // Each takes the picture and brand of a demo product in turn, so
        // that the cards keep decoding pictures of their own.
        Exec(db,
            "INSERT INTO products (guid, name, description, brand_guid, icon_picture, outstanding) SELECT '"
                + guid + "', 'Producto " + std::to_string(i)
                + "', description, brand_guid, icon_picture, 0 FROM products ORDER BY guid LIMIT 1 OFFSET "
                + std::to_string(i % demoProducts));
        Exec(db,
            "INSERT INTO timeline (media_guid, product_guid, time, similarity, outstanding) VALUES ('"
                + std::string(benchFilm) + "', '" + guid + "', " + std::to_string(i * 10) + ", 1, 0)");
    }
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

std::unique_ptr<apptest::TestApp> StartedApp()
{
    auto app = std::make_unique<apptest::TestApp>();
    app->preferences().SetInt("TutorialSeen", 1);
    app->StartUp();
    return app;
}

void CatalogueScrolledTopToBottom(benchmark::State& state)
{
    platform::DevLog quiet; // drops the developer log
    quiet.Install();
    auto app = StartedApp();
    AddFilmWithProducts(app->dataDirectory() / "service" / "service.db");
    auto& contexts = *app->manager().contexts_controller;
    wire::FilmData film;
    film.guid = benchFilm;
    film.title = "Quinientos";
    engine::Spawn(
        contexts.GetContext<quorin::Catalogue>("Catalogue").SetMediaData(wire::BaseMediaData(film)));
    app->manager().ChangeContext("Catalogue");
    app->Run(1);
    auto* list = engine::FindObjectOfType<quorin::IncrementalCatalogue>();
    if (!list) {
        state.SkipWithError("the catalogue did not open");
        return;
    }
    int inFlight = 0;
    int maxInFlight = 0;
    list->StartedFetching.Add([&] { maxInFlight = std::max(maxInFlight, ++inFlight); });
    list->EndedFetching.Add([&] { --inFlight; });

    bench::FrameCosts clock { *app };
    for (auto _ : state) {
        // Top to bottom, a steady drag's worth a frame, until the last row.
        list->SetNormalizedPosition(1);
        app->RunFrames(1);
        for (int frame = 0; frame < 20000; ++frame) {
            const float length = list->content->rect().size.y;
            const float step = length > 0 ? scrollPerFrame / length : 0;
            list->SetNormalizedPosition(std::max(0.0f, list->GetNormalizedPosition() - step));
            clock.Step();
            if (list->loadedAll() && list->GetNormalizedPosition() <= 0)
                break;
        }
    }
    clock.Report(state);
    state.counters["max_pages_in_flight"] = maxInFlight;
    state.counters["rows"] = list->rowCount();
    state.counters["pages"] = list->page();
}
BENCHMARK(CatalogueScrolledTopToBottom)->Iterations(1)->Unit(benchmark::kMillisecond);

void TimelineFollowingPlayback(benchmark::State& state)
{
    platform::DevLog quiet;
    quiet.Install();
    auto app = StartedApp();
    auto& timeline = app->manager().contexts_controller->GetContext<quorin::Timeline>("Timeline");
    wire::FilmData film;
    film.guid = BusiestFilm(app->dataDirectory() / "service" / "service.db");
    film.duration = 5400;
    timeline.genericMediaData = film;
    timeline.SetTime(1);
    app->manager().ChangeContext("Timeline");
    app->Run(3);
    if (!engine::FindObjectOfType<quorin::IncrementalTimeline>() || app->ended()) {
        state.SkipWithError("the timeline did not open");
        return;
    }
    auto* list = engine::FindObjectOfType<quorin::IncrementalTimeline>();
    const int startIndex = list->CurrentIndex();
    bench::FrameCosts clock { *app };
    for (auto _ : state)
        clock.Step();
    clock.Report(state);
    state.counters["items"] = list->Data ? list->Data->Count() : 0;
    state.counters["items_passed"] = list->CurrentIndex() - startIndex;
    state.counters["screen_is_timeline"] = app->currentScreen() == "Timeline";
}
// Two minutes of playback.
BENCHMARK(TimelineFollowingPlayback)->Iterations(7200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
