/*
 * Drives the search screen the way a user does, with taps, typed text and elapsed time, then
 * checks what is shown, which analytics events went out and which requests reached the service.
 * Both fixtures open the search screen before each test, so a test begins on the home view.
 * Starting a search takes some frames, so the tests wait for isSearching before they script a
 * recognition job or look at the listening view. The first fixture watches events and listeners
 * shared by the controller and the engine; the second watches cards, messages, the bottom bar and
 * the logo.
 */
#include "AudioSearchFixture.h"

#include "app/screens/SearchEngineDesign.h"
#include "app/search/AudioSearchController.h"
#include "app/ui/widgets/PulseAnimation.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using apptest::AudioSearchFixture;

class SearchScreenTest : public AudioSearchFixture {
protected:
    void SetUp() override { OpenSearchScreen(); }

    // The count covers everything reported since the app started, so tests compare running totals:
    // 2 after the first start, 3 after the second press.
    long SearchesReported()
    {
        const auto events = app.analytics().ValuesOf("event");
        return std::count(events.begin(), events.end(), "ACTION_RJ_CREATED");
    }
    // Counts creations alone: the method must be POST and the target must end in
    // "/recognition_jobs", so a request for one job, with something after that segment, adds
    // nothing.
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
    EXPECT_TRUE(app.IsShown("Search/home/listen_button"));
    app.Tap("Search/home/listen_button");
    // An ASSERT, because every later check needs a running search.
    ASSERT_TRUE(RunUntil([this] { return audioSearch().isSearching(); }, 1));

    EXPECT_TRUE(app.IsShown("Search/audioSearch/candidates"));
    EXPECT_FALSE(app.IsShown("Search/home"));
    // The screen and the engine each report a search that starts.
    EXPECT_EQ(SearchesReported(), 2);

    // Called directly, since the home view with its listen button is hidden by now. The total goes
    // from 2 to 3 while the job count stays at 1, so the press is reported but starts nothing.
    screen().StartAudioSearch();
    Run(0.5);
    EXPECT_EQ(SearchesReported(), 3);
    EXPECT_EQ(JobsCreated(), 1);

    // Closing must do three things: bring the home view back, end the search and release the
    // microphone. A recording left open would outlast the view that asked for it.
    app.Tap("Search/audioSearch/listening/row/close_button");
    EXPECT_TRUE(app.IsShown("Search/home/listen_button"));
    EXPECT_FALSE(audioSearch().isSearching());
    EXPECT_FALSE(app.microphone().IsRecording(platform::FeederMicrophone::defaultDeviceName));
}

TEST_F(SearchScreenTest, TheControllerTakesTheEventsOverAndAnnouncesItsCompletionOnce)
{
    int earlierListener = 0;
    int announced = 0;
    // This listener sits on the engine's own event and is added before the start, which is
    // expected to drop it. The one on the next line belongs to the controller's event and has to
    // survive.
    searchEngine().audioSearchEvents.OnCompleted.Add([&] { ++earlierListener; });
    controller().OnCompleteAudioSearch.Add([&] { ++announced; });

    controller().StartAudioSearch();
    ASSERT_TRUE(RunUntil([this] { return audioSearch().isSearching(); }, 1));
    EXPECT_TRUE(controller().isSearching);
    // A repeated start during a search must not create a second job or bind the engine's
    // completion twice; either would show below as 2 instead of 1.
    controller().StartAudioSearch();
    ScriptJob(2, { { apptest::MediaWithSoundtracks(soundtrackSeconds)[0], 0.3, 12 } });
    using Design = quorin::SearchEngineDesign;
    // Runs through the longest search, the extra asking time and one second of margin, so that the
    // completion has been raised before the counts are read.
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
    // Taken while the screen is open and required to be above zero; without that, the zero
    // expected after closing would prove nothing.
    const std::size_t withScreen = searchEngine().audioSearchEvents.OnCompleted.Count();
    ASSERT_GT(withScreen, 0u);

    app.manager().ChangeContext("Descubre");
    Run(0.5);

    EXPECT_EQ(engine::FindObjectOfType<quorin::SearchAccess>(), nullptr);
    EXPECT_EQ(searchEngine().audioSearchEvents.OnCompleted.Count(), 0u);
    EXPECT_EQ(searchEngine().audioSearchEvents.OnStop.Count(), 0u);
    EXPECT_EQ(searchEngine().audioSearchEvents.OnUpdate.Count(), 0u);
    // The engine's reference is checked through alive(), so it may still exist as a handle, but it
    // must no longer lead to the destroyed controller.
    EXPECT_FALSE(searchEngine().audioSearchController.alive()) << "the engine forgot the closed screen's controller";
    // A failed search reaching the engine after the screen went touches nothing of it.
    searchEngine().Abort();
    // Raised by hand on top of the abort, then followed by a little running time, so that both an
    // immediate and a delayed reaction would reach a listener that had been left behind.
    searchEngine().audioSearchEvents.OnCompleted.Invoke();
    Run(0.1);
}

} // namespace

namespace {

class SearchScreenViewsTest : public apptest::AudioSearchFixture {
protected:
    void SetUp() override { OpenSearchScreen(); }

    // Full node paths from the screen's root, usable with app.Find, app.Type and app.IsShown
    // alike; the tests append child names such as "/text" to them.
    static constexpr const char* field = "Search/textSearch/row/field/search_field";
    static constexpr const char* results = "Search/textSearch/results_area/results_scroll/content/results";

    // A removed card stays among the children until its destruction is carried out, so pending
    // ones are skipped: three children with one pending count as 2. The results container must
    // exist when this is called.
    std::size_t ResultCards()
    {
        engine::Node* container = app.Find(results);
        std::size_t cards = 0;
        for (engine::Node* card : container->children())
            cards += card->destroyPending() ? 0 : 1;
        return cards;
    }
    // The bar is judged by position, not by its active state: its background must lie exactly on
    // the visiblePosition marker. Anywhere else, even partway through a move, counts as not shown.
    bool BarShown()
    {
        return app.Find("Foreground/bottomBar/bottomBG")->rect().position
            == app.Find("Foreground/bottomBar/visiblePosition")->rect().position;
    }
};

TEST_F(SearchScreenViewsTest, TheSearchFieldOpensTheTextSearchWithItsSuggestionsAndTypedMarkupStaysAsTyped)
{
    app.Tap("Search/home/search_field");
    app.RunFrames(1);
    EXPECT_TRUE(app.IsShown(field));
    EXPECT_FALSE(app.IsShown("Search/home"));
    EXPECT_TRUE(BarShown());
    ASSERT_TRUE(RunUntil([this] { return ResultCards() > 0; }, 3)) << "the most seen are suggested";
    EXPECT_TRUE(app.IsShown("Search/textSearch/suggestions_title"));

    // Earlier steps may already have caused such requests, so the test looks for growth over this
    // number instead of a fixed count.
    const int before = app.service().RequestsTo("/media?");
    app.Type(field, "<b>Noche</b>");
    Run(1);
    EXPECT_EQ(app.TextOf(field + std::string("/text")), "<b>Noche</b>");
    // With richText off the tags are drawn as characters. Comparing the string alone would miss a
    // label that holds the tags but renders them as bold.
    EXPECT_FALSE(app.Find(field + std::string("/text"))->GetComponent<engine::Text>()->richText);
    EXPECT_GT(app.service().RequestsTo("/media?"), before);
    const auto& requests = app.service().requests();
    // Looks for the typed text in the request bodies, angle brackets included, so escaping or
    // stripping it on the way would fail here.
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
        [](const auto& seen) { return seen.body.find("<b>Noche</b>") != std::string::npos; }))
        << "the text goes to the service as typed";
    EXPECT_TRUE(app.IsShown("Search/textSearch/results_title"));
    EXPECT_TRUE(app.IsShown("Search/textSearch/row/field/clear_button"));

    app.Tap("Search/textSearch/row/close_button");
    app.RunFrames(2);
    EXPECT_TRUE(app.IsShown("Search/home/listen_button"));
    // Closing also empties the field, so the next text search starts without the old query.
    EXPECT_EQ(app.Find(field)->GetComponent<engine::InputField>()->text(), "");
}

TEST_F(SearchScreenViewsTest, ATitleFoundByTextOpensItsCatalogue)
{
    // The pointer is used long after the loop, so it relies on DemoCatalogue handing out a
    // catalogue that outlives the call. The first film found wins, because later ones fail the
    // !film test.
    const service::MediaRecord* film = nullptr;
    for (const service::MediaRecord& media : apptest::DemoCatalogue(soundtrackSeconds).media)
        if (!film && media.type == service::MediaType::Film)
            film = &media;
    ASSERT_NE(film, nullptr);
    app.Tap("Search/home/search_field");
    app.Type(field, film->title);
    ASSERT_TRUE(RunUntil([this] { return ResultCards() > 0; }, 3));
    // A card appears before its name has been filled in, hence a second wait after the one for the
    // card itself.
    ASSERT_TRUE(RunUntil([&] { return app.TextOf(std::string(results) + "/media_card/card/name") == film->title; }, 3));
    EXPECT_TRUE(app.IsShown("Search/textSearch/results_area/results_scroll"));
    EXPECT_FALSE(app.IsShown("Search/textSearch/results_area/no_results"));

    app.Tap(std::string(results) + "/media_card");
    ASSERT_TRUE(RunUntil([this] { return app.currentScreen() == "Catalogue"; }, 2));
}

TEST_F(SearchScreenViewsTest, ListeningHidesTheBarAndAnimatesTheLogoUntilTheEndMessageReplacesTheLine)
{
    app.Tap("Search/home/listen_button");
    ASSERT_TRUE(RunUntil([this] { return audioSearch().isSearching(); }, 1));
    // Gives the bar time to leave its visible position before it is checked.
    Run(0.2);
    EXPECT_FALSE(BarShown());
    auto* pulse = app.Find("Search/audioSearch/listening/logo/rings")->GetComponent<quorin::PulseAnimation>();
    EXPECT_TRUE(pulse->enabled());
    EXPECT_TRUE(app.IsShown("Search/audioSearch/listening/message"));
    EXPECT_FALSE(app.TextOf("Search/audioSearch/listening/message").empty());

    // Candidates, and no exact match before the time runs out.
    ScriptJob(3, { { apptest::MediaWithSoundtracks(soundtrackSeconds)[1], 0.5, 20 } });
    using Design = quorin::SearchEngineDesign;
    Run(Design::audioMaxSearchingInterval + Design::audioExtraAskingTime + 1);

    EXPECT_TRUE(app.IsShown("Search/audioSearch/listening/end_message"));
    EXPECT_FALSE(app.IsShown("Search/audioSearch/listening/message"));
    EXPECT_FALSE(app.IsShown("Search/audioSearch/listening/psst"));
    EXPECT_FALSE(pulse->enabled());
    // Stopping the animation must put every ring back to scale 1; otherwise the logo would freeze
    // at whatever size the pulse had reached.
    for (engine::Node* ring : app.Find("Search/audioSearch/listening/logo/rings")->children())
        EXPECT_EQ(ring->rect().scale.x, 1.0f);
    EXPECT_TRUE(app.IsShown("Search/audioSearch/candidates/content/media_card"));
    EXPECT_FALSE(screen().isSearching());

    // The same screen listens again, from the first message.
    app.Tap("Search/audioSearch/listening/row/close_button");
    app.RunFrames(1);
    app.Tap("Search/home/listen_button");
    Run(0.5);
    // The end message has to give way to the first line again and the pulse has to be switched
    // back on, which shows that nothing of the finished search is left in the view.
    EXPECT_TRUE(app.IsShown("Search/audioSearch/listening/message"));
    EXPECT_TRUE(pulse->enabled());
}

} // namespace
