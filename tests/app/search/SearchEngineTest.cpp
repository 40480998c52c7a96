/*
 * Drives the app's search engine frame by frame and checks how a search starts, reports its time,
 * completes and stops. StartTitleSearch returns the SearchEvents that a test attaches its
 * listeners to, RunFrames lets the engine work, and CompleteSearch or StopSearch ends the run.
 * Further tests cover the times taken from the design, the removal of old audio files at start,
 * and SearchEvents by itself without an app.
 */
#include "app/TestApp.h"

#include "app/screens/SearchEngineDesign.h"
#include "app/search/SearchEngine.h"
#include "app/search/SearchEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using apptest::TestApp;
using quorin::SearchEngine;
using quorin::SearchEvents;

namespace {

// Creates a one-byte file. The temporary stream closes at the end of the statement, so the file is
// complete on return.
void Touch(const std::filesystem::path& file)
{
    std::ofstream(file) << "x";
}

// The app with its search engine started.
class SearchEngineTest : public ::testing::Test {
protected:
    SearchEngineTest() { app.RunFrames(3); }

    SearchEngine& searchEngine() { return app.manager().search_engine.get(); }

    TestApp app;
};

TEST(SearchEngineStartTest, StartsWithTheAppAndRunsItsInitializerSceneForOneFrame)
{
    // The app is held back so that the files below exist before Start, which sets off their
    // removal.
    TestApp fresh(apptest::TestAppOptions { .start = false });
    Touch(fresh.dataDirectory() / "temporalAudio0.wav");
    Touch(fresh.dataDirectory() / "temporalAudio12.wav");
    Touch(fresh.dataDirectory() / "temporalAudioNotes.wav");
    Touch(fresh.dataDirectory() / "interview.wav");
    fresh.app().Start();

    bool seenLoaded = false;
    // The scene comes and goes within these frames, so it is looked for after each one; a single
    // check after the loop would miss it.
    for (int frame = 0; frame < 6; ++frame) {
        fresh.RunFrames(1);
        seenLoaded = seenLoaded || fresh.IsLoaded(SearchEngine::initializerSceneName);
    }

    EXPECT_TRUE(fresh.manager().search_engine.alive());
    EXPECT_TRUE(seenLoaded);
    EXPECT_FALSE(fresh.IsLoaded(SearchEngine::initializerSceneName));
    // Names with a number after temporalAudio are removed, here 0 and 12. A word in that place, or
    // an unrelated name, keeps the file.
    EXPECT_FALSE(std::filesystem::exists(fresh.dataDirectory() / "temporalAudio0.wav"));
    EXPECT_FALSE(std::filesystem::exists(fresh.dataDirectory() / "temporalAudio12.wav"));
    EXPECT_TRUE(std::filesystem::exists(fresh.dataDirectory() / "temporalAudioNotes.wav"));
    EXPECT_TRUE(std::filesystem::exists(fresh.dataDirectory() / "interview.wav"));
}

TEST_F(SearchEngineTest, TheDesignGivesBothSearchKindsTheirTimes)
{
    using Design = quorin::SearchEngineDesign;
    const SearchEvents& audio = searchEngine().audioSearchEvents;
    EXPECT_EQ(audio.firstTime, Design::audioFirstTime);
    EXPECT_EQ(audio.sendingInterval, Design::audioSendingInterval);
    EXPECT_EQ(audio.maxSearchingInterval, Design::audioMaxSearchingInterval);
    EXPECT_EQ(audio.askResultsInterval, Design::audioAskResultsInterval);
    EXPECT_EQ(audio.extraAskingTime, Design::audioExtraAskingTime);
    EXPECT_EQ(audio.resync_firstTime, Design::resyncFirstTime);
    EXPECT_EQ(audio.resync_sendingInterval, Design::resyncSendingInterval);
    EXPECT_EQ(audio.resync_maxSearchingInterval, Design::resyncMaxSearchingInterval);
    EXPECT_EQ(audio.resync_askResultsInterval, Design::resyncAskResultsInterval);
    EXPECT_EQ(audio.resync_extraAskingTime, Design::resyncExtraAskingTime);
    EXPECT_EQ(searchEngine().titleSearchEvents.sendingInterval, Design::titleSendingInterval);
}

TEST(SearchEventsTest, ToStringWritesBothSetsForTheLog)
{
    SearchEvents events;
    events.firstTime = 3;
    events.sendingInterval = 0.5f;
    events.maxSearchingInterval = 21;
    events.askResultsInterval = 0.25f;
    events.extraAskingTime = 4;
    events.resync_firstTime = 2.5f;
    events.resync_sendingInterval = 2;
    events.resync_maxSearchingInterval = 16;
    events.resync_askResultsInterval = 1;
    events.resync_extraAskingTime = 12.75f;

    // The labels differ in their punctuation and the text must match to the character, tabs and
    // line break included. Floats appear in short form, 0.5 and not 0.500000.
    EXPECT_EQ(events.ToString(),
        "firstTime:3\tsending0.5\tmaxTime 21\taskIterval0.25\textraTime4\n"
        "RESYNC: firstTime:2.5\tsending2\tmaxTime 16\taskIterval1\textraTime12.75");
}

TEST_F(SearchEngineTest, ATitleSearchStartsOnceReportsItsTimeTwiceAFrameAndNotesTheText)
{
    SearchEvents& events = searchEngine().StartTitleSearch();
    // The listeners below are added through this reference, so it has to be the engine's own
    // object and not a copy.
    ASSERT_EQ(&events, &searchEngine().titleSearchEvents);
    int starts = 0;
    std::vector<float> updates;
    events.OnStart.Add([&] { ++starts; });
    events.OnUpdate.Add([&](float elapsed) { updates.push_back(elapsed); });

    searchEngine().UpdateTextSearch("casa");
    app.RunFrames(2);

    EXPECT_EQ(starts, 1);
    // Two frames with two reports each give four entries. Entries 0 and 1 come from the first
    // frame and share one time; entry 2 comes from the next frame and is later.
    ASSERT_EQ(updates.size(), 4u);
    EXPECT_EQ(updates[0], updates[1]);
    EXPECT_LT(updates[1], updates[2]);
    EXPECT_LT(updates[0], 0.1f) << "the clock starts with the search, not with the app";
    EXPECT_EQ(searchEngine().titleSearch->prevTextToSearch, "casa");

    // One more frame runs before the restart, so the search is well under way when
    // StartTitleSearch is called again.
    app.RunFrames(1);
    searchEngine().StartTitleSearch();
    app.RunFrames(2);
    EXPECT_EQ(starts, 1) << "a search object announces its start once in its life";
}

TEST_F(SearchEngineTest, CompletionReachesTheEventsOncePerStart)
{
    SearchEvents& events = searchEngine().StartTitleSearch();
    int completions = 0;
    events.OnCompleted.Add([&] { ++completions; });

    searchEngine().titleSearch->CompleteSearch();
    // The second call in a row must have no effect on the listeners, so the count stays at 1.
    searchEngine().titleSearch->CompleteSearch();
    EXPECT_EQ(completions, 1);

    // StartSearch starts the current search again, still the title search, and that allows one
    // more completion: the count goes from 1 to 2.
    searchEngine().StartSearch();
    searchEngine().titleSearch->CompleteSearch();
    EXPECT_EQ(completions, 2);
}

TEST_F(SearchEngineTest, AStoppedSearchStaysCurrentButNoLongerReachesItsEvents)
{
    SearchEvents& events = searchEngine().StartTitleSearch();
    int completions = 0;
    std::vector<float> updates;
    events.OnCompleted.Add([&] { ++completions; });
    events.OnUpdate.Add([&](float elapsed) { updates.push_back(elapsed); });
    app.RunFrames(2);

    searchEngine().StopSearch();
    // Drops the reports of the running search, so the three entries counted below all date from
    // after the stop.
    updates.clear();
    searchEngine().titleSearch->CompleteSearch();
    app.RunFrames(3);

    EXPECT_EQ(completions, 0);
    EXPECT_EQ(searchEngine().currentSearch, searchEngine().titleSearch);
    // A running search would give six reports in three frames. After the stop there is one per
    // frame, and the first and last carry the same time.
    ASSERT_EQ(updates.size(), 3u) << "once a frame, from the engine only";
    EXPECT_EQ(updates[0], updates[2]) << "the time stands still";
}

TEST_F(SearchEngineTest, TheTextGoesOnlyToATitleSearch)
{
    // No title search has been started here, so the text has nowhere to go and the call throws.
    EXPECT_THROW(searchEngine().UpdateTextSearch("casa"), std::invalid_argument);
}

TEST(SearchEventsTest, RemovingTheRunTimeListenersKeepsTheDesignsWiring)
{
    SearchEvents events;
    int design = 0;
    int runtime = 0;
    // Both kinds of listener sit on the same event: the one from AddDesignListener must survive
    // RemoveAllListeners, those from Add must not. One Invoke then leaves `design` at 1 and
    // `runtime` at 0.
    events.OnCompleted.AddDesignListener([&] { ++design; });
    events.OnCompleted.Add([&] { ++runtime; });
    events.OnUpdate.Add([&](float) { ++runtime; });

    events.RemoveAllListeners();
    events.OnCompleted.Invoke();
    events.OnUpdate.Invoke(1);

    EXPECT_EQ(design, 1);
    EXPECT_EQ(runtime, 0);
}

} // namespace
