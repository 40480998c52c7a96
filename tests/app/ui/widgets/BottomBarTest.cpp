#include "app/TestApp.h"

#include "app/base/PopUpsController.h"

#include "app/base/EnvironmentDataManager.h"
#include "app/ui/widgets/BottomBarController.h"

#include <gtest/gtest.h>

using apptest::TestApp;

namespace {

class BottomBar : public ::testing::Test {
protected:
    BottomBar()
    {
        app.preferences().SetInt("TutorialSeen", 1);
        // The made-up login of the cases below: the service does not know
        // it, and the profile's requests would find the login lost (its
        // pop-up then covers the bar).
        app.service().ReplyTo("user_profiles/profile-1", 200, R"({"email":"ana@example.com","name":"Ana"})");
        app.service().ReplyTo("products/findByFavorite", 200, "[]");
        app.StartUp();
    }

    quorin::BottomBarController& bar() { return *app.manager().bottom_bar; }
    std::string SelectedTab()
    {
        engine::Node* tab = bar().selectedTab();
        return tab ? tab->name() : "";
    }
    // The bar moves over a few frames.
    void Settle() { app.Run(0.2); }
    bool AtVisiblePosition()
    {
        return app.Find("Foreground/bottomBar/bottomBG")->rect().position
            == app.Find("Foreground/bottomBar/visiblePosition")->rect().position;
    }

    TestApp app;
};

TEST_F(BottomBar, IsShownExactlyOnTheScreensItLeadsTo)
{
    struct Case {
        const char* open;
        bool loggedIn;
        const char* current;
        bool shown;
        const char* selectedTab;
    };
    const Case cases[] = {
        { "Search", false, "Search", true, "tab_search" },
        { "Settings", false, "Settings", false, "tab_search" },
        { "Profile", true, "Profile", true, "tab_profile" },
        { "Descubre", false, "Descubre", true, "tab_discover" },
        // Guest and Debug show the bar but select no tab of their own.
        { "Profile", false, "Guest", true, "tab_discover" },
        { "Search", false, "Search", true, "tab_search" },
        { "Debug", false, "Debug", true, "tab_search" },
        { "Timeline", false, "Timeline", false, "tab_search" },
        { "Favourites", false, "Favourites", false, "tab_search" },
        { "Tutorial", false, "Tutorial", false, "tab_search" },
        { "Login", false, "Login", false, "tab_search" },
        { "TermsAndConditions", false, "TermsAndConditions", false, "tab_search" },
        { "NoProductsPage", false, "NoProductsPage", false, "tab_search" },
        { "SelectSeason", false, "SelectSeason", false, "tab_search" },
        { "SelectEpisode", false, "SelectEpisode", false, "tab_search" },
        { "CreateProfile", false, "CreateProfile", false, "tab_search" },
        { "CompleteProfile", false, "CompleteProfile", false, "tab_search" },
        { "EditProfile", false, "EditProfile", false, "tab_search" },
        { "ForgotPassword", false, "ForgotPassword", false, "tab_search" },
        { "Catalogue", false, "Catalogue", false, "tab_search" },
        { "Descubre", false, "Descubre", true, "tab_discover" },
    };
    for (const Case& c : cases) {
        if (c.loggedIn)
            quorin::EnvironmentDataManager::logInUser("profile-1");
        else
            quorin::EnvironmentDataManager::logOutUser();
        app.manager().ChangeContext(c.open);
        Settle();
        ASSERT_EQ(app.currentScreen(), c.current);
        EXPECT_EQ(bar().isVisible(), c.shown) << c.current;
        EXPECT_EQ(AtVisiblePosition(), c.shown) << c.current;
        EXPECT_EQ(SelectedTab(), c.selectedTab) << c.current;
    }
}

TEST_F(BottomBar, FollowsBackToo)
{
    app.manager().ChangeContext("Settings");
    ASSERT_FALSE(bar().isVisible());
    app.manager().Back();
    Settle();
    EXPECT_EQ(app.currentScreen(), "Descubre");
    EXPECT_TRUE(bar().isVisible());
    EXPECT_TRUE(AtVisiblePosition());
}

TEST_F(BottomBar, LoginAndCatalogueHideItEvenWhenItThinksItIsHidden)
{
    for (const char* screen : { "Login", "Catalogue" }) {
        app.manager().ChangeContext("Settings");
        bar().Display(); // as a screen may do; the bar still believes it is hidden
        Settle();
        ASSERT_TRUE(AtVisiblePosition());
        app.manager().ChangeContext(screen);
        Settle();
        EXPECT_FALSE(AtVisiblePosition()) << screen;
    }
}

TEST_F(BottomBar, ItsTabsOpenTheirScreens)
{
    quorin::EnvironmentDataManager::logInUser("profile-1");
    struct Case {
        const char* tab;
        const char* screen;
    };
    for (const Case& c : { Case { "tab_search", "Search" }, Case { "tab_profile", "Profile" },
             Case { "tab_discover", "Descubre" }, Case { "tab_discover", "Descubre" } }) {
        app.Tap(std::string("Foreground/bottomBar/bottomBG/tabs/") + c.tab);
        EXPECT_EQ(app.currentScreen(), c.screen);
        EXPECT_EQ(SelectedTab(), c.tab);
        Settle();
        // The service knows no "profile-1": the profile screen's request logs
        // it out, and the modal panel that says so is closed as a user would.
        app.manager().popUps_controller->HideCurrentPopUp.Invoke();
    }
}

TEST(BottomBarAtStartUp, AnObserverThatArrivesAfterTheFirstScreenIsToldOfIt)
{
    // The session is there before the first frame, so the first screen opens
    // before the foreground scene (and its observer) exists.
    TestApp app;
    app.preferences().SetInt("TutorialSeen", 1);
    app.GiveRecognitionSession();
    app.RunFrames(3);
    ASSERT_EQ(app.currentScreen(), "Descubre");
    EXPECT_TRUE(app.manager().bottom_bar->isVisible());
}

} // namespace

TEST(BottomBarAfterTutorial, ComesUpOnTheFirstScreenThatShowsIt)
{
    TestApp app;
    app.StartUp();
    ASSERT_EQ(app.currentScreen(), "Tutorial");
    app.manager().ChangeContext("Search");
    app.Run(0.5);
    ASSERT_EQ(app.currentScreen(), "Search");
    EXPECT_TRUE(app.manager().bottom_bar->isVisible());
    EXPECT_EQ(app.Find("Foreground/bottomBar/bottomBG")->rect().position,
        app.Find("Foreground/bottomBar/visiblePosition")->rect().position);
}
