#include "AudioSearchFixture.h"

#include "app/screens/SearchEngineDesign.h"
#include "app/search/AudioSearchController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using apptest::AudioSearchFixture;

class SearchScreenTest : public AudioSearchFixture {
protected:
    void SetUp() override { OpenSearchScreen(); }

    long SearchesReported()
    {
        const auto events = app.analytics().ValuesOf("event");
        return std::count(events.begin(), events.end(), "ACTION_RJ_CREATED");
    }
    int JobsCreated()
    {
        int jobs = 0;
        for (const auto& seen : app.service().requests())
            jobs += seen.method == "POST" && seen.target.ends_with("/recognition_jobs") ? 1 : 0;
        return jobs;
    }
    quorin::AudioSearchController& controller() { return *screen().audioSearchController; }
};

TEST_F(SearchScreenTest, TheListenButtonStartsOneSearchAndAnotherPressOnlyReportsIt)
{
    EXPECT_TRUE(app.IsShown("Search/home/listenButton"));
    app.Tap("Search/home/listenButton");
    ASSERT_TRUE(RunUntil([this] { return audioSearch().isSearching(); }, 1));

    EXPECT_TRUE(app.IsShown("Search/audioSearch/results"));
    EXPECT_FALSE(app.IsShown("Search/home"));
    // The screen and the engine each report a search that starts.
    EXPECT_EQ(SearchesReported(), 2);

    screen().StartAudioSearch();
    Run(0.5);
    EXPECT_EQ(SearchesReported(), 3);
    EXPECT_EQ(JobsCreated(), 1);

    app.Tap("Search/audioSearch/closeButton");
    EXPECT_TRUE(app.IsShown("Search/home/listenButton"));
    EXPECT_FALSE(audioSearch().isSearching());
    EXPECT_FALSE(app.microphone().IsRecording(platform::FeederMicrophone::defaultDeviceName));
}

TEST_F(SearchScreenTest, TheControllerTakesTheEventsOverAndAnnouncesItsCompletionOnce)
{
    int earlierListener = 0;
    int announced = 0;
    searchEngine().audioSearchEvents.OnCompleted.Add([&] { ++earlierListener; });
    controller().OnCompleteAudioSearch.Add([&] { ++announced; });

    controller().StartAudioSearch();
    ASSERT_TRUE(RunUntil([this] { return audioSearch().isSearching(); }, 1));
    EXPECT_TRUE(controller().isSearching);
    controller().StartAudioSearch();
    ScriptJob(2, { { apptest::MediaWithSoundtracks(soundtrackSeconds)[0], 0.3, 12 } });
    using Design = quorin::SearchEngineDesign;
    Run(Design::audioMaxSearchingInterval + Design::audioExtraAskingTime + 1);

    EXPECT_EQ(announced, 1);
    EXPECT_EQ(earlierListener, 0) << "its start removed the run-time listeners";
    EXPECT_FALSE(controller().isSearching);
    EXPECT_EQ(JobsCreated(), 1);
}

TEST_F(SearchScreenTest, AClosedScreenLeavesNoListenerOnTheEngine)
{
    controller().StartAudioSearch();
    Run(0.5);
    const std::size_t withScreen = searchEngine().audioSearchEvents.OnCompleted.Count();
    ASSERT_GT(withScreen, 0u);

    app.manager().ChangeContext("Descubre");
    Run(0.5);

    EXPECT_EQ(engine::FindObjectOfType<quorin::SearchAccess>(), nullptr);
    EXPECT_EQ(searchEngine().audioSearchEvents.OnCompleted.Count(), 0u);
    EXPECT_EQ(searchEngine().audioSearchEvents.OnStop.Count(), 0u);
    EXPECT_EQ(searchEngine().audioSearchEvents.OnUpdate.Count(), 0u);
    EXPECT_FALSE(searchEngine().audioSearchController.alive()) << "the engine forgot the closed screen's controller";
    // A failed search reaching the engine after the screen went touches nothing of it.
    searchEngine().Abort();
    searchEngine().audioSearchEvents.OnCompleted.Invoke();
    Run(0.1);
}

} // namespace
