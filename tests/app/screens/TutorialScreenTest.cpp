#include "app/TestApp.h"

#include "app/base/EnvironmentDataManager.h"
#include "app/screens/Theme.h"
#include "app/ui/widgets/BottomBarController.h"
#include "app/ui/widgets/OpenContextHelper.h"
#include "app/ui/widgets/TutorialAccess.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using apptest::TestApp;

namespace {

constexpr const char* next = "Tutorial/tutorial/footer/tutorial_next";

// A first run, which opens the tutorial, as a newcomer or a logged-in user.
class TutorialScreen : public ::testing::Test {
protected:
    void Open(bool loggedIn = false)
    {
        if (loggedIn) {
            quorin::EnvironmentDataManager::logInUser("profile-1");
            // The service does not know the made-up login: the discover
            // screen's history, the hearts, the profile's favourites and
            // the greeting's profile would log it out.
            app.service().ReplyTo("media/findByMyViewHistory", 200, "[]");
            app.service().ReplyTo("favorite_status", 200, R"({"code":0})");
            app.service().ReplyTo("products/findByFavorite", 200, "[]");
            app.service().ReplyTo(
                "user_profiles/profile-1", 200, R"({"email":"ana@example.com","name":"Ana"})");
        }
        app.StartUp();
        app.Run(0.2);
        ASSERT_EQ(app.currentScreen(), "Tutorial");
    }

    quorin::TutorialAccess& pager() { return *app.Find("Tutorial")->GetComponent<quorin::TutorialAccess>(); }

    // The pages a user can see: those shown and not faded out.
    std::vector<std::string> VisiblePages()
    {
        std::vector<std::string> visible;
        for (engine::Node* page : app.Find("Tutorial/tutorial/pages")->children())
            if (page->activeInHierarchy() && page->GetComponent<engine::CanvasGroup>()->alpha > 0)
                visible.push_back(page->name());
        return visible;
    }

    // The dot of each page, true where it is the accent one.
    std::vector<bool> Dots()
    {
        std::vector<bool> dots;
        for (engine::Node* dot : app.Find("Tutorial/tutorial/footer/dots")->children())
            if (dot->activeInHierarchy())
                dots.push_back(dot->GetComponent<engine::Image>()->color == quorin::theme::accent);
        return dots;
    }

    void Swipe(float dx) { app.Drag("Tutorial/background", dx, 0); }

    TestApp app;
};

TEST_F(TutorialScreen, NextTurnsThePagesAndTheDotsFollow)
{
    Open();
    EXPECT_EQ(VisiblePages(), std::vector<std::string> { "listens" });
    EXPECT_EQ(Dots(), (std::vector<bool> { true, false, false }));
    EXPECT_EQ(app.TextOf(std::string(next) + "/label"), "Next");
    EXPECT_EQ(app.TextOf("Tutorial/tutorial/pages/listens/title"), "Quorin watches with you");

    app.Tap(next);
    app.Run(0.1);
    EXPECT_EQ(VisiblePages(), std::vector<std::string> { "tap" });
    EXPECT_EQ(Dots(), (std::vector<bool> { false, true, false }));

    app.Tap(next);
    app.Run(0.1);
    EXPECT_EQ(VisiblePages(), std::vector<std::string> { "keep" });
    EXPECT_EQ(Dots(), (std::vector<bool> { false, false, true }));
    EXPECT_EQ(app.TextOf(std::string(next) + "/label"), "Start") << "the last page's button enters the app";
    EXPECT_EQ(app.currentScreen(), "Tutorial");
}

TEST_F(TutorialScreen, ASwipeTurnsOnePageEachWayAndStopsAtTheEnds)
{
    Open();
    Swipe(120);
    EXPECT_EQ(pager()._current, 0) << "nothing before the first page";
    Swipe(-200);
    EXPECT_EQ(pager()._current, 1) << "one swipe, one page, however far it goes";
    Swipe(-120);
    Swipe(-120);
    EXPECT_EQ(pager()._current, 2) << "nothing after the last page";
    app.Run(0.1);
    EXPECT_EQ(VisiblePages(), std::vector<std::string> { "keep" });
    EXPECT_EQ(app.TextOf(std::string(next) + "/label"), "Start");
    Swipe(120);
    app.Run(0.1);
    EXPECT_EQ(VisiblePages(), std::vector<std::string> { "tap" });
    EXPECT_EQ(Dots(), (std::vector<bool> { false, true, false }));
    EXPECT_EQ(app.currentScreen(), "Tutorial") << "swiping never leaves the tutorial";
}

TEST_F(TutorialScreen, TheLastPagesButtonEntersDiscoverWithTheBarAndTheTutorialIsSeen)
{
    Open();
    EXPECT_EQ(app.preferences().GetInt("TutorialSeen"), 1);
    EXPECT_FALSE(app.manager().bottom_bar->isVisible());
    for (int i = 0; i < 3; ++i)
        app.Tap(next);
    app.Run(0.3);
    EXPECT_EQ(app.currentScreen(), "Descubre");
    EXPECT_TRUE(app.manager().bottom_bar->isVisible());
    EXPECT_FALSE(app.IsLoaded("Tutorial"));
    EXPECT_EQ(app.preferences().GetInt("TutorialSeen"), 1);
}

TEST_F(TutorialScreen, ALoggedInUserEndsOnTheWelcomeBackPage)
{
    Open(true);
    EXPECT_FALSE(app.IsShown("Tutorial/tutorial/pages/keep"));
    app.Tap(next);
    app.Tap(next);
    app.Run(0.1);
    EXPECT_EQ(VisiblePages(), std::vector<std::string> { "welcome_back" });
    EXPECT_EQ(app.TextOf("Tutorial/tutorial/pages/welcome_back/title"), "Welcome back");
    EXPECT_EQ(Dots(), (std::vector<bool> { false, false, true }));
}

TEST_F(TutorialScreen, ATutorialOpenedFromTheProfileReturnsThere)
{
    Open(true);
    for (int i = 0; i < 3; ++i)
        app.Tap(next);
    app.Run(0.2);
    app.manager().ChangeContext("Profile");
    app.Run(0.2);
    ASSERT_EQ(app.currentScreen(), "Profile");

    // What the profile screen's tutorial button does.
    quorin::OpenContextHelper::lastContext = "Profile";
    auto& openTutorial
        = app.Find("Foreground")->AddChild("openTutorial").AddComponent<quorin::OpenContextHelper>();
    openTutorial.contextName = "Tutorial";
    openTutorial.OnClick();
    app.Run(0.2);
    ASSERT_EQ(app.currentScreen(), "Tutorial");
    EXPECT_EQ(VisiblePages(), std::vector<std::string> { "listens" }) << "from the start again";

    for (int i = 0; i < 3; ++i)
        app.Tap(next);
    app.Run(0.2);
    EXPECT_EQ(app.currentScreen(), "Profile");
}

} // namespace
