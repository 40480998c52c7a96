/*
 * Walks from a series to its seasons, on to the episodes and into the timeline, and checks a
 * season whose request fails at first. OpenSeasons puts a demo series into the SelectSeason
 * context and switches to that screen; from there the tests go on by tapping nodes found by path.
 * Each tap is followed by running the app, since the next screen and its data need time to arrive.
 */
#include "app/TestApp.h"

#include "app/browse/EpisodeItem.h"
#include "app/browse/SeasonItem.h"
#include "app/browse/SelectSeasonAccess.h"
#include "app/core/ContextsController.h"
#include "app/core/contexts/SelectSeason.h"
#include "app/core/contexts/Timeline.h"
#include "app/search/AudioSearchFixture.h"

#include "engine/Scenes.h"

#include <gtest/gtest.h>

#include <string>

using apptest::TestApp;

namespace {

// The count is a minimum, so the series may have more seasons than asked for. Null means the
// catalogue has none that fits.
const service::MediaRecord* SeriesWithSeasons(int seasons)
{
    for (const auto& media : apptest::DemoCatalogue(0).media)
        if (media.type == service::MediaType::Series && media.numberOfSeasons >= seasons)
            return &media;
    return nullptr;
}

class SeasonsAndEpisodes : public ::testing::Test {
protected:
    SeasonsAndEpisodes()
    {
        app.preferences().SetInt("TutorialSeen", 1);
        app.StartUp();
    }
    // Only guid, title and the number of seasons are filled in, and they must be there before the
    // screen opens. A failed assertion returns from this helper but does not stop the test.
    void OpenSeasons(const service::MediaRecord& series)
    {
        auto& context = app.manager().contexts_controller->GetContext<quorin::SelectSeason>("SelectSeason");
        context.tvSerieData.guid = series.guid;
        context.tvSerieData.title = series.title;
        context.tvSerieData.number_of_seassons = series.numberOfSeasons;
        app.manager().ChangeContext("SelectSeason");
        app.Run(1);
        ASSERT_EQ(app.currentScreen(), "SelectSeason");
    }
    // Seasons are numbered from 1, as the service counts them. The tests add "/name" or "/retry"
    // to reach the parts of a row.
    std::string Season(int n) { return "SelectSeason/page/body/seasons/content/season_" + std::to_string(n); }

    TestApp app;
};

TEST_F(SeasonsAndEpisodes, ASeriesSeasonTwoAndAnEpisodeOpenItsTimelineAtTheStart)
{
    const service::MediaRecord* series = SeriesWithSeasons(2);
    ASSERT_NE(series, nullptr) << "the demo catalogue has a series of two seasons";
    OpenSeasons(*series);

    EXPECT_FALSE(app.IsShown("SelectSeason/page/body/locker")) << "every season has answered";
    for (int n = 1; n <= series->numberOfSeasons; ++n)
        EXPECT_EQ(app.TextOf(Season(n) + "/name"), "Season " + std::to_string(n));
    // One past the last: a series of two seasons must not have a season_3.
    EXPECT_EQ(app.Find(Season(series->numberOfSeasons + 1)), nullptr);

    app.Tap(Season(2));
    app.Run(1);
    ASSERT_EQ(app.currentScreen(), "SelectEpisode");
    // The title does not follow the language.
    EXPECT_EQ(app.TextOf("SelectEpisode/page/top_bar/title"), series->title + ", Temporada 2");
    const std::string first = "SelectEpisode/page/episodes/content/episode_1";
    ASSERT_NE(app.Find(first), nullptr);
    auto* episode = app.Find(first)->GetComponent<quorin::EpisodeItem>();
    // The row exists before its episode's data does, so the test waits for the data before reading
    // or tapping it.
    ASSERT_TRUE(app.RunUntil([episode] { return episode->loaded(); }, 2));
    // Kept as a local copy, because the tap below leaves this screen and the guid is still needed
    // afterwards.
    const quorin::DataSchemes::TVSeriesChapterData chapter = episode->chapterData();
    EXPECT_EQ(app.TextOf(first + "/texts/title"), chapter.chapter_number.value_or("") + " · " + chapter.title.value_or(""));

    app.Tap(first);
    app.Run(0.5);
    EXPECT_EQ(app.currentScreen(), "Timeline");
    const auto& timeline = app.manager().contexts_controller->GetContext<quorin::Timeline>("Timeline");
    EXPECT_EQ(timeline.mediaGUID, chapter.guid.value_or(""));
    // Choosing an episode from the list carries no position, so the timeline must open with its
    // time mode off and its time at 0.
    EXPECT_FALSE(timeline.timelineByTime);
    EXPECT_EQ(timeline.timelineTime, 0);
}

TEST_F(SeasonsAndEpisodes, ASeasonThatFailsOffersARetryAndTheCoverStillGoes)
{
    const service::MediaRecord* series = SeriesWithSeasons(2);
    ASSERT_NE(series, nullptr);
    // Only season 2 is made to fail, and before the screen opens, as the seasons are asked for
    // while it loads.
    app.service().Answer("seasson_number=2", 500, "Internal error");
    OpenSeasons(*series);

    // The cover waits for answers, not for successes; if a failure did not count, it would stay
    // over the page and the retry could not be reached.
    EXPECT_FALSE(app.IsShown("SelectSeason/page/body/locker"));
    EXPECT_TRUE(app.IsShown(Season(2) + "/retry"));
    EXPECT_FALSE(app.IsShown(Season(1) + "/retry"));

    // A tap on the failed season asks again; now it answers.
    app.service().ClearAnswers();
    // The first tap only asks again and stays on this screen. Once the retry mark is gone, a
    // second tap opens the episodes.
    app.Tap(Season(2));
    app.Run(1);
    EXPECT_FALSE(app.IsShown(Season(2) + "/retry"));
    EXPECT_EQ(app.currentScreen(), "SelectSeason");
    app.Tap(Season(2));
    app.Run(1);
    EXPECT_EQ(app.currentScreen(), "SelectEpisode");
}

} // namespace
