/*
 * Tests small widgets within the whole app, each placed in an extra scene named Widgets that the
 * test builds from a lambda and then searches by path. The long-press cases send pointer input
 * over simulated frames, because the length of the hold is what matters. The tutorial cases hand
 * drag events straight to the pager and read its index and the pages' alpha. The version case
 * compares the label's text with the value put into the device services.
 */
#include "app/TestApp.h"

#include "app/base/EnvironmentDataManager.h"
#include "app/ui/widgets/CanvasGroupToggle.h"
#include "app/ui/widgets/GetProjectVersion.h"
#include "app/ui/widgets/OpenContextHelper.h"
#include "app/ui/widgets/TutorialAccess.h"
#include "app/ui/widgets/longpress.h"

#include "engine/Scenes.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using apptest::TestApp;
using namespace engine;

namespace {

// The whole app on its first screen, with one more scene of the test's.
class AppWidgetsTest : public ::testing::Test {
protected:
    // The preference has to be written before StartUp; without it the app opens on the tutorial.
    AppWidgetsTest()
    {
        app.preferences().SetInt("TutorialSeen", 1);
        app.StartUp();
    }

    // The scene is registered before it is loaded by name, and one frame runs so that the new
    // components have had a turn before the test looks at them. The builder's captures must stay
    // valid until it has run.
    Node& LoadWidgets(SceneBuilder builder)
    {
        Scenes::Register("Widgets", std::move(builder));
        Scenes::LoadAdditive("Widgets");
        app.RunFrames(1);
        return *app.Find("Widgets");
    }

    // Declared ahead of the driver because members are built in this order and destroyed in
    // reverse: the driver's frame callback uses app, which therefore outlives it.
    TestApp app;
    // Presses that last, which a tap cannot give.
    InputDriver driver { InputRouter::Current(),
        { TestApp::frameSeconds, [this](double) { app.RunFrames(1); } } };
};

class LongPressTest : public AppWidgetsTest {
protected:
    LongPressTest()
    {
        // The button carries both the screen opener and the long press, so one press can end as
        // either, and the tests can see which of the two won.
        LoadWidgets([this](Node& root) {
            Node& button = root.AddChild("searchButton");
            PlaceAt(button, { 0.5f, 0.5f }, {}, { 200, 48 });
            button.AddComponent<Image>();
            button.AddComponent<quorin::OpenContextHelper>().contextName = "Search";
            button.AddComponent<quorin::longpress>().OnLongPress.AddDesignListener([this] { ++longPresses; });
        });
        start = app.currentScreen();
    }

    Node& Button() { return *app.Find("Widgets/searchButton"); }
    // The frame after the release lets its effects happen before the caller checks them.
    void Hold(double seconds)
    {
        driver.Press(Button());
        app.Run(seconds);
        driver.Release();
        app.RunFrames(1);
    }

    int longPresses { 0 };
    std::string start;
};

// 3.9 s stays just below the four-second threshold. The first assertion matters: had the app
// started on Search, ending there would not prove that the click worked.
TEST_F(LongPressTest, AShortPressRaisesNothingAndStillClicks)
{
    ASSERT_NE(start, "Search");
    Hold(3.9);
    EXPECT_EQ(longPresses, 0);
    EXPECT_EQ(app.currentScreen(), "Search");
}

// The threshold is inclusive, as a hold of exactly 4.0 s counts. Afterwards the click stays off
// for a moment: a tap about 0.1 s after the release is ignored, and one more than 0.3 s after it
// opens Search. Both taps are too short to raise the count above 1.
TEST_F(LongPressTest, AHoldOfFourSecondsRaisesTheLongPressAndItsClickOpensNothing)
{
    Hold(4.0);
    EXPECT_EQ(longPresses, 1);
    EXPECT_EQ(app.currentScreen(), start);

    app.Run(0.1);
    app.Tap("Widgets/searchButton");
    app.RunFrames(1);
    EXPECT_EQ(app.currentScreen(), start) << "still off right after the release";

    app.Run(0.2);
    app.Tap("Widgets/searchButton");
    app.RunFrames(1);
    EXPECT_EQ(app.currentScreen(), "Search") << "on again 0.2 s after the release";
    EXPECT_EQ(longPresses, 1);
}

// Two pages for each kind of user.
class TutorialTest : public AppWidgetsTest {
protected:
    // Pages enter each list in the order of their numbers, so index 1 of the new-account list is
    // new1. The login state must be settled before this call, because the pager has already chosen
    // its list and panels when it returns.
    quorin::TutorialAccess& LoadTutorial()
    {
        Node& root = LoadWidgets([](Node& screen) {
            auto& pager = screen.AddComponent<quorin::TutorialAccess>();
            for (const char* kind : { "new", "has" }) {
                for (int i = 0; i < 2; ++i) {
                    Node& page = screen.AddChild(std::string(kind) + std::to_string(i));
                    page.AddComponent<CanvasGroup>();
                    auto& toggle = page.AddComponent<quorin::CanvasGroupToggle>();
                    (std::string(kind) == "new" ? pager.subContextsNewAccount : pager.subContextsHasAccount)
                        .emplace_back(toggle);
                }
            }
            pager.hasAccountPanels.emplace_back(screen.AddChild("welcomeBack"));
            pager.newAccountPanels.emplace_back(screen.AddChild("createAccount"));
        });
        return *root.GetComponent<quorin::TutorialAccess>();
    }

    float Alpha(const std::string& page)
    {
        return app.Find("Widgets/" + page)->GetComponent<CanvasGroup>()->alpha;
    }
};

TEST_F(TutorialTest, ALoggedInUserGetsTheExistingAccountPages)
{
    quorin::EnvironmentDataManager::logInUser("profile-1");
    quorin::TutorialAccess& pager = LoadTutorial();
    EXPECT_TRUE(app.IsShown("Widgets/welcomeBack"));
    EXPECT_FALSE(app.IsShown("Widgets/createAccount"));
    ASSERT_EQ(pager.subContexts.size(), 2u);
    EXPECT_EQ(pager.subContexts[0].getIfAlive(),
        app.Find("Widgets/has0")->GetComponent<quorin::CanvasGroupToggle>());

    // A positive delta asks for the previous page and a negative one for the next. The index is
    // held within the two pages: +40 leaves it at 0, -40 moves it to 1, and another -40 leaves it
    // at 1.
    PointerEvent towardsRight;
    towardsRight.delta = { 40, 0 };
    pager.Drag(towardsRight);
    EXPECT_EQ(pager._current, 0) << "nothing before the first page";

    PointerEvent towardsLeft;
    towardsLeft.delta = { -40, 0 };
    pager.Drag(towardsLeft);
    EXPECT_EQ(pager._current, 1);
    EXPECT_EQ(Alpha("has1"), 1);
    EXPECT_EQ(Alpha("has0"), 0);
    pager.Drag(towardsLeft);
    EXPECT_EQ(pager._current, 1) << "nothing after the last page";
}

// No login takes place here, which is what makes the user a newcomer.
TEST_F(TutorialTest, ANewcomerGetsTheNewAccountPages)
{
    quorin::TutorialAccess& pager = LoadTutorial();
    EXPECT_FALSE(app.IsShown("Widgets/welcomeBack"));
    EXPECT_TRUE(app.IsShown("Widgets/createAccount"));
    EXPECT_EQ(pager.subContexts[1].getIfAlive(),
        app.Find("Widgets/new1")->GetComponent<quorin::CanvasGroupToggle>());
}

TEST_F(AppWidgetsTest, TheVersionLabelShowsWhatTheDeviceReports)
{
    // Set before the scene loads, so the label already finds this value in its first frame.
    app.app().services().deviceInfo.version = "7.1.2";
    LoadWidgets([](Node& root) {
        auto& text = root.AddChild("version").AddComponent<Text>();
        root.AddComponent<quorin::GetProjectVersion>().version = text;
    });
    EXPECT_EQ(app.TextOf("Widgets/version"), "7.1.2");
}

} // namespace
