/*
 * Runs the two resync-failure pop-ups inside the whole app on simulated time, reaching them
 * through a search that hears nothing, through the pop-up controller's event and through direct
 * calls. The fixture opens the search screen before each test. Its helpers judge a pop-up by flag,
 * canvas group and position together, so the tests let a slide finish before they ask. The retry
 * and close paths are then followed to what they cause elsewhere: a new search, the home view or
 * presses on the timeline's buttons.
 */
#include "app/search/AudioSearchFixture.h"

#include "app/base/PopUpType.h"
#include "app/base/PopUpsController.h"
#include "app/screens/SearchEngineDesign.h"
#include "app/ui/popups/ResyncFailsPopUp.h"
#include "app/ui/widgets/PulseAnimation.h"

#include "engine/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

using quorin::ResyncFailsPopUp;

class ResyncFailsPopUpTest : public apptest::AudioSearchFixture {
protected:
    void SetUp() override { OpenSearchScreen(); }

    // The name must be that of a node under Foreground carrying the component, since neither
    // lookup is checked for null.
    ResyncFailsPopUp& View(const char* name)
    {
        return *app.Find(std::string("Foreground/") + name)->GetComponent<ResyncFailsPopUp>();
    }
    // Alpha and position are compared exactly, which holds only once the slide has ended; run
    // slideSeconds before asking.
    static bool Visible(ResyncFailsPopUp& view)
    {
        const engine::CanvasGroup& group = *view.canvasGroup;
        return view.isShown() && group.alpha == 1 && group.blocksRaycasts && group.interactable
            && view.node().rect().position == view.shownPosition;
    }
    static bool OutOfSight(ResyncFailsPopUp& view)
    {
        const engine::CanvasGroup& group = *view.canvasGroup;
        return !view.isShown() && group.alpha == 0 && !group.blocksRaycasts
            && view.node().rect().position == view.hiddenPosition;
    }

    // A search from the screen that hears nothing until its time is up.
    void ListenInVain()
    {
        app.Tap("Search/home/listen_button");
        // A failed ASSERT returns from this helper only, and the calling test carries on with its
        // next line.
        ASSERT_TRUE(RunUntil([this] { return audioSearch().isSearching(); }, 1));
        ScriptJob(0, {});
        using Design = quorin::SearchEngineDesign;
        // The extra 1 takes the clock past the sum of both limits, so the outcome does not hang on
        // the boundary frame.
        Run(Design::audioMaxSearchingInterval + Design::audioExtraAskingTime + 1);
    }

    // A button of the timeline's, counting its presses.
    int& TimelineButton(const char* name)
    {
        // The node's name is the only link to the pop-up: nothing here hands it the button.
        engine::Node& node = engine::Scenes::CreateKeptNode(name);
        node.AddComponent<engine::Image>();
        auto& button = node.AddComponent<engine::Button>();
        int& presses = counts.emplace_back(0);
        button.onClick.Add([&presses] { ++presses; });
        return presses;
    }

    // Click handlers and callers hold references to these counters. A deque keeps them valid when
    // another is added at the end, while a vector could move the first counter when the second
    // button is made.
    std::deque<int> counts;
};

TEST_F(ResyncFailsPopUpTest, ASearchThatHearsNothingSlidesThePopUpInAndItsRetryListensAgain)
{
    ResyncFailsPopUp& view = View("resync_fails_normal");
    EXPECT_TRUE(OutOfSight(view));
    ListenInVain();
    Run(ResyncFailsPopUp::slideSeconds);
    ASSERT_TRUE(Visible(view));
    EXPECT_FALSE(View("resync_fails_specific").isShown());
    EXPECT_FALSE(app.TextOf("Foreground/resync_fails_normal/column/text").empty());
    EXPECT_FALSE(audioSearch().isSearching());
    EXPECT_FALSE(app.Find("Search/audioSearch/listening/logo/rings")->GetComponent<quorin::PulseAnimation>()->enabled())
        << "the logo no longer looks as if it listened";

    // Retry does two things at once: the new search is already listening while the pop-up still
    // slides out.
    app.Tap("Foreground/resync_fails_normal/column/row/retry_button");
    ASSERT_TRUE(RunUntil([this] { return audioSearch().isSearching(); }, 1));
    EXPECT_TRUE(app.IsShown("Search/audioSearch"));
    Run(ResyncFailsPopUp::slideSeconds);
    EXPECT_TRUE(OutOfSight(view));
}

TEST_F(ResyncFailsPopUpTest, ClosingThePopUpTakesTheSearchScreenHome)
{
    ResyncFailsPopUp& view = View("resync_fails_normal");
    ListenInVain();
    Run(ResyncFailsPopUp::slideSeconds);
    ASSERT_TRUE(view.isShown());
    // The listening view is still up at this point, so it is the close button, not the failed
    // search, that brings the home view back.
    ASSERT_TRUE(app.IsShown("Search/audioSearch"));

    app.Tap("Foreground/resync_fails_normal/column/row/popup_close");
    Run(ResyncFailsPopUp::slideSeconds);
    EXPECT_TRUE(OutOfSight(view));
    EXPECT_TRUE(app.IsShown("Search/home/listen_button"));
    EXPECT_FALSE(app.IsShown("Search/audioSearch"));
}

TEST_F(ResyncFailsPopUpTest, AFailedResyncPressesTheTimelinesButtons)
{
    int& aborts = TimelineButton("mask_abort_resync");
    int& resyncs = TimelineButton("resync_button");
    ResyncFailsPopUp& view = View("resync_fails_specific");
    app.manager().popUps_controller->openPopUp.Invoke(quorin::PopUpType::ResyncFailsInSpecificSearch);
    Run(ResyncFailsPopUp::slideSeconds);
    ASSERT_TRUE(Visible(view));
    EXPECT_FALSE(View("resync_fails_normal").isShown());

    // Retry presses abort and then counts one resync (1 and 1), whereas Hide presses abort alone
    // (2 and 1).
    view.Retry();
    EXPECT_EQ(aborts, 1);
    EXPECT_EQ(resyncs, 1);
    view.Show(true);
    view.Hide();
    EXPECT_EQ(aborts, 2);
    EXPECT_EQ(resyncs, 1);
    EXPECT_TRUE(app.IsShown("Search/home/listen_button")) << "the search screen is left alone";
}

TEST_F(ResyncFailsPopUpTest, StartingAGeneralSearchOpensTheSearchScreenAndListens)
{
    // Leaving the search screen first makes its later appearance proof that StartGeneralSearch
    // opened it.
    app.manager().ChangeContext("Descubre");
    Run(0.3);
    ResyncFailsPopUp& view = View("resync_fails_specific");
    view.Show(true);
    view.StartGeneralSearch();
    ASSERT_TRUE(RunUntil([this] { return app.currentScreen() == "Search"; }, 2));
    // The screen can be current before its audioSearch is set, so the pointer is tested before
    // audioSearch() is used.
    ASSERT_TRUE(RunUntil([this] { return searchEngine().audioSearch && audioSearch().isSearching(); }, 2));
    EXPECT_TRUE(app.IsShown("Search/audioSearch"));
    Run(ResyncFailsPopUp::slideSeconds);
    EXPECT_TRUE(OutOfSight(view));
}

} // namespace
