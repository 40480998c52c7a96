// What the timeline screen costs a frame with 10 000 products, on the whole
// app (headless, manual clock) and the real service library in-process:
//  - TimelineFollowing10k: recognised half an hour into a film whose
//    timeline has 10 000 appearances, the screen opens at that second,
//    loads the timeline page by page and then follows playback by itself
//    for ten minutes;
//  - TimelineDragged10k: on the same screen the user flings the list by
//    hand across thousands of products, lets go, taps the resync button
//    and the resync, hearing the film's soundtrack, jumps the timeline
//    back to what plays.
// Every figure is a share of the 16.7 ms of a 60 fps frame, of the main
// thread's own CPU time with the service's answering and the transport
// worker's jobs taken off (on a phone they run on a server and on their own
// thread): "mean_pct", "p95_pct", "worst_pct" ("all_in_pct" keeps them) over
// the frames of a phase ("load_" opening and paging, "follow_" following,
// "drag_" by hand, "resync_" from the tap to the jump). Drawing is not
// counted: the headless app draws nothing (bench_ui_render measures it).
// "max_pages_in_flight" is the most timeline page requests outstanding at
// once; "load_avg_1m" the machine's load average when the run began, since
// a loaded machine slows every figure. Pin it to one core:
//   taskset -c 2 build/bin/bench_timeline_frame
#include "app/TestApp.h"
#include "app/timeline/LongTimeline.h"
#include "bench/support/FrameCosts.h"

#include "app/core/ContextsController.h"
#include "app/core/contexts/Timeline.h"
#include "app/net/ServiceConnection.h"
#include "app/timeline/IncrementalTimeline.h"
#include "app/timeline/TimelineTime.h"

#include "platform/DevLog.h"
#include "platform/audio/CurrentMicrophone.h"
#include "platform/audio/MakeMicrophone.h"

#include "engine/Scenes.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputRouter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int timelineProducts = 10000;
// Half an hour in: the by-time load walks the thousands of appearances
// before it to find the one playing.
constexpr double recognisedAt = 1800;
constexpr double followSeconds = 600;
// The soundtracks the service fingerprints; the resync hears this one.
constexpr double soundtrackSeconds = 30;
constexpr double resyncHeardAt = 12;
// A fling: the finger travels this far in these frames, lets go, and the
// list coasts for the rest of the gesture before the next one.
constexpr float flingDistance = 360;
constexpr int flingFrames = 6;
constexpr int gestureFrames = 30;
constexpr int draggedAcross = 3000;
constexpr const char* listPath = "Timeline/timeline/products/list";
constexpr const char* resyncButton = "Timeline/timeline/products/sync_group/resync_button";

using bench::FrameCosts;
using bench::frameSeconds;
using bench::LoadAverage;

struct TimelineBench {
    apptest::TestApp app { apptest::TestAppOptions {
        .soundtrackSeconds = soundtrackSeconds, .serviceOnEngineClock = true } };
    service::MediaRecord film;
    double loadAverage { LoadAverage() };
    // Seconds of the app's clock from the screen change until the whole
    // timeline was in and placed.
    double loadSeconds { 0 };

    quorin::IncrementalTimeline* list() const
    {
        return engine::FindObjectOfType<quorin::IncrementalTimeline>();
    }
    quorin::TimelineTime* clock() const { return engine::FindObjectOfType<quorin::TimelineTime>(); }
    bool loaded() const
    {
        const quorin::IncrementalTimeline* shown = list();
        return shown && shown->loadedAll() && !shown->fetching() && shown->Data
            && shown->Data->Count() == timelineProducts + 1;
    }

    // Opens the timeline recognised at `recognisedAt`, as an exact match
    // does, with every frame from the screen change counted in `costs`
    // until the whole timeline is in and the clock has found its place.
    bool OpenRecognised(FrameCosts& costs)
    {
        app.preferences().SetInt("TutorialSeen", 1);
        app.StartUp();
        film = apptest::AddLongTimeline(app.dataDirectory() / "service" / "service.db", timelineProducts);
        auto& timeline = app.manager().contexts_controller->GetContext<quorin::Timeline>("Timeline");
        quorin::DataSchemes::FilmData record;
        record.guid = film.guid;
        record.title = film.title;
        record.duration = film.duration;
        record.production_year = film.productionYear;
        timeline.genericMediaData = record;
        timeline.SetTime(static_cast<float>(recognisedAt));
        app.service().WatchInFlight("/ptl");
        const double openedAt = app.engine().time().realtimeSinceStartup();
        app.manager().ChangeContext("Timeline");
        // Two minutes of frames at most: the pages come one after another.
        for (int frame = 0; frame < 7200 && !(loaded() && clock()->current); ++frame)
            costs.Step();
        loadSeconds = app.engine().time().realtimeSinceStartup() - openedAt;
        // The clock's scroll to the item playing now comes 0.1 s later.
        for (int frame = 0; frame < 12; ++frame)
            costs.Step();
        return loaded() && app.currentScreen() == "Timeline";
    }

    void ReportOpening(benchmark::State& state, const FrameCosts& costs)
    {
        costs.Report(state, "load_");
        state.counters["load_seconds"] = loadSeconds;
        state.counters["pages"] = app.service().RequestsTo("/ptl");
        state.counters["max_pages_in_flight"] = app.service().MostInFlight();
        state.counters["load_avg_1m"] = loadAverage;
    }
};

void TimelineFollowing10k(benchmark::State& state)
{
    platform::DevLog quiet; // drops the developer log
    quiet.Install();
    TimelineBench bench;
    FrameCosts loading(bench.app);
    if (!bench.OpenRecognised(loading)) {
        state.SkipWithError("the timeline did not load its 10 000 products");
        return;
    }
    const int startIndex = bench.list()->CurrentIndex();
    FrameCosts following(bench.app);
    for (auto _ : state)
        for (int frame = 0; frame < static_cast<int>(followSeconds / frameSeconds); ++frame)
            following.Step();
    bench.ReportOpening(state, loading);
    following.Report(state, "follow_");
    state.counters["start_index"] = startIndex;
    state.counters["items_passed"] = bench.list()->CurrentIndex() - startIndex;
    // Where the clock stands against playback: it ran followSeconds since
    // the item at the recognised second was placed.
    state.counters["shown_time"] = bench.clock()->shownTime();
    state.counters["automatic"] = bench.clock()->automaticMovement && !bench.clock()->manualMovement;
}
BENCHMARK(TimelineFollowing10k)->Iterations(1)->Unit(benchmark::kSecond);

void TimelineDragged10k(benchmark::State& state)
{
    platform::DevLog quiet;
    quiet.Install();
    TimelineBench bench;
    FrameCosts loading(bench.app);
    if (!bench.OpenRecognised(loading)) {
        state.SkipWithError("the timeline did not load its 10 000 products");
        return;
    }
    // Past the loading cover's first seconds.
    bench.app.Run(3);
    quorin::IncrementalTimeline& list = *bench.list();
    quorin::TimelineTime& clock = *bench.clock();
    engine::InputRouter& input = engine::InputRouter::Current();
    FrameCosts dragging(bench.app);
    FrameCosts resyncing(bench.app);
    int flings = 0;
    int topBefore = -1;
    int topAfter = -1;
    bool resynced = false;
    for (auto _ : state) {
        // Flings towards the end of the film until thousands of products
        // have gone by; the finger goes down on the list, moves up (canvas
        // y grows upwards) and lets go.
        const engine::Node& area = *bench.app.Find(listPath);
        const engine::Vec2 from
            = engine::InputDriver::TouchPoint(area) + engine::Vec2 { 0, -flingDistance / 2 };
        topBefore = list.CenteredItem() ? list.CenteredItem()->itemIndex : -1;
        while (list.CenteredItem() && list.CenteredItem()->itemIndex < topBefore + draggedAcross
            && flings < 2000) {
            input.PointerDown(from);
            for (int frame = 1; frame <= gestureFrames; ++frame) {
                if (frame <= flingFrames)
                    input.PointerMove(from + engine::Vec2 { 0, flingDistance * frame / flingFrames });
                if (frame == flingFrames)
                    input.PointerUp(from + engine::Vec2 { 0, flingDistance });
                dragging.Step();
            }
            ++flings;
        }
        // It coasts to a stop by hand before the resync is asked for.
        for (int frame = 0; frame < 240; ++frame)
            dragging.Step();
        topAfter = list.CenteredItem() ? list.CenteredItem()->itemIndex : -1;

        // The film plays on at the soundtrack's second; the resync hears it.
        std::shared_ptr<engine::Clock> engineClock(std::shared_ptr<void> {}, &bench.app.clock());
        auto microphone = platform::MakeMicrophone(
            "media:" + bench.film.guid + "@" + std::to_string(resyncHeardAt), std::nullopt,
            { engineClock, &quorin::ServiceConnection::Current().transport(),
                apptest::InProcessService::baseUrl });
        const std::shared_ptr<platform::Microphone> before = platform::CurrentMicrophoneShared();
        platform::SetCurrentMicrophone(microphone);
        bench.app.Tap(resyncButton);
        for (int frame = 0; frame < 60 * 30 && !resynced; ++frame) {
            resyncing.Step();
            resynced = !clock.manualMovement && clock.automaticMovement
                && !bench.app.IsShown("Timeline/resync_mask");
        }
        // The jump's scroll and the clock's check 0.1 s later.
        for (int frame = 0; frame < 60; ++frame)
            resyncing.Step();
        platform::SetCurrentMicrophone(before);
    }
    bench.ReportOpening(state, loading);
    dragging.Report(state, "drag_");
    resyncing.Report(state, "resync_");
    state.counters["flings"] = flings;
    state.counters["top_before"] = topBefore;
    state.counters["top_after_drag"] = topAfter;
    state.counters["resynced"] = resynced;
    state.counters["index_after_resync"] = list.CurrentIndex();
    state.counters["shown_time_after_resync"] = clock.shownTime();
}
BENCHMARK(TimelineDragged10k)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
