/*
 * Drives screen changes through the manager and the contexts controller, and checks the current
 * screen, the loaded scenes, the stack of earlier screens and the reported pages. The current
 * screen's name changes within the call, while scenes load and unload as frames run, so tests run
 * a frame before they look at scenes. Overlays open above the current screen and do not enter the
 * stack. Back closes an open overlay, or else returns to the latest screen on the stack, and with
 * an empty stack it asks the system to quit.
 */
#include "app/TestApp.h"

#include "app/base/ArgumentNullError.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/core/ContextsController.h"
#include "app/core/contexts/Descubre.h"
#include "app/ui/widgets/BottomBarController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using apptest::TestApp;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The app after a normal start on the discover screen.
class Navigation : public ::testing::Test {
protected:
    Navigation()
    {
        // Has to be set before the start, which would otherwise open the tutorial instead of the
        // discover screen.
        app.preferences().SetInt("TutorialSeen", 1);
        app.StartUp();
        // The start reports the discover page; without this, that report would head each list of
        // pages.
        app.analytics().ClearEvents();
    }

    quorin::QuorinManager& manager() { return app.manager(); }
    quorin::ContextsController& contexts() { return *app.manager().contexts_controller; }
    // Lists the remembered screens from the oldest to the latest; the current screen is not among
    // them unless it was also put on the stack.
    std::vector<std::string> StackNames()
    {
        std::vector<std::string> names;
        for (const auto& context : contexts().previousContexts())
            names.push_back(context->getContextName());
        return names;
    }
    std::vector<std::string> Pages() { return app.analytics().ValuesOf("page"); }

    TestApp app;
};

TEST_F(Navigation, AChangeSwapsTheScenesRemembersTheScreenAndReportsThePage)
{
    ASSERT_EQ(app.currentScreen(), "Descubre");
    manager().ChangeContext("Search");
    // Checked before a frame has run: the name is already new here, while the scenes are checked
    // after the frame.
    EXPECT_EQ(app.currentScreen(), "Search");
    app.RunFrames(1);

    EXPECT_TRUE(app.IsLoaded("Search"));
    EXPECT_FALSE(app.IsLoaded("Descubre"));
    EXPECT_THAT(StackNames(), ElementsAre("Descubre"));
    EXPECT_THAT(Pages(), ElementsAre("ACTION_PAGE_SEARCH"));

    // Going back reports a page but does not remember the screen it leaves, so the stack ends
    // empty and a further Back would not return to Search.
    manager().Back();
    app.RunFrames(1);
    EXPECT_EQ(app.currentScreen(), "Descubre");
    EXPECT_TRUE(app.IsLoaded("Descubre"));
    EXPECT_FALSE(app.IsLoaded("Search"));
    EXPECT_THAT(StackNames(), IsEmpty());
    EXPECT_THAT(Pages(), ElementsAre("ACTION_PAGE_SEARCH", "ACTION_PAGE_DISCOVER"));
}

TEST_F(Navigation, ChangingToTheCurrentScreenReportsAndRemembersNothing)
{
    manager().ChangeContext("Descubre");
    EXPECT_THAT(Pages(), IsEmpty());
    EXPECT_THAT(StackNames(), IsEmpty());
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "you are trying to change to same context: Descubre"));
}

TEST_F(Navigation, TheEleventhScreenDropsTheOldestFromTheStack)
{
    // Eleven changes leave eleven screens behind: Descubre first, then Search up to
    // CompleteProfile. EditProfile is the current one at the end and so is not on the stack. With
    // room for ten, Descubre has to go.
    const std::vector<std::string> visits { "Search", "Settings", "Login", "Favourites", "Catalogue",
        "Timeline", "TermsAndConditions", "ForgotPassword", "CreateProfile", "CompleteProfile",
        "EditProfile" };
    for (const std::string& screen : visits)
        contexts().ChangeContext(screen, true);

    // The first one left (Descubre) is gone; the ten after it remain.
    EXPECT_THAT(StackNames(),
        ElementsAre("Search", "Settings", "Login", "Favourites", "Catalogue", "Timeline",
            "TermsAndConditions", "ForgotPassword", "CreateProfile", "CompleteProfile"));
}

TEST_F(Navigation, BackWithNothingToGoBackToQuitsTheApp)
{
    manager().Back();
    // The request to quit is counted at once, but the current screen stays as it was. The app ends
    // and the exit event is checked after frames have run.
    EXPECT_EQ(app.system().quitCount(), 1);
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "no more previous, Closing app \nprevious:"));
    EXPECT_EQ(app.currentScreen(), "Descubre");

    app.Run(1.0);
    EXPECT_TRUE(app.ended());
    EXPECT_THAT(app.analytics().ValuesOf("event"), ElementsAre("ACTION_EXIT_APP"));
}

TEST_F(Navigation, BackToTheScreenAlreadyShownStaysAndSucceeds)
{
    // Puts the current screen on the stack under itself. Back takes that entry and has nowhere to
    // move, yet it returns true and does not quit, as it would with an empty stack.
    contexts().SetContextAsPrevious("Descubre");
    EXPECT_TRUE(contexts().Back());
    EXPECT_EQ(app.currentScreen(), "Descubre");
    EXPECT_THAT(StackNames(), IsEmpty());
    EXPECT_EQ(app.system().quitCount(), 0);
}

TEST_F(Navigation, ProfileWithoutALoginOpensGuest)
{
    manager().ChangeContext("Profile");
    EXPECT_EQ(app.currentScreen(), "Guest");
    EXPECT_THAT(Pages(), ElementsAre("ACTION_PAGE_PROFILE_UNLOGGED"));

    // The login is looked at when the change is made, so the same name now leads to another
    // screen. The list of pages keeps growing, which is why the next check still starts with the
    // unlogged page.
    quorin::EnvironmentDataManager::logInUser("profile-1");
    manager().ChangeContext("Profile");
    EXPECT_EQ(app.currentScreen(), "Profile");
    EXPECT_THAT(Pages(), ElementsAre("ACTION_PAGE_PROFILE_UNLOGGED", "ACTION_PAGE_PROFILE_LOGGED"));
}

TEST_F(Navigation, OverlaysOpenAboveTheCurrentScreenAndBackOnlyClosesThem)
{
    manager().ChangeContext("ProductPage");
    app.RunFrames(1);
    EXPECT_TRUE(app.IsLoaded("ProductPage"));
    EXPECT_TRUE(app.IsLoaded("Descubre"));
    EXPECT_EQ(app.currentScreen(), "Descubre");
    EXPECT_THAT(StackNames(), IsEmpty());
    // An overlay is reported as a page although it neither becomes the current screen nor adds to
    // the stack.
    EXPECT_THAT(Pages(), ElementsAre("ACTION_PAGE_PRODUCT"));

    manager().Back();
    app.RunFrames(1);
    EXPECT_FALSE(app.IsLoaded("ProductPage"));
    EXPECT_EQ(app.currentScreen(), "Descubre");
    // The stack is empty here, so a Back that had not been used up by the overlay would have asked
    // to quit.
    EXPECT_EQ(app.system().quitCount(), 0);

    manager().ChangeContext("MediaInfo");
    app.RunFrames(1);
    EXPECT_TRUE(app.IsLoaded("MediaInfo"));
    // Opening one overlay closes the other first.
    manager().ChangeContext("ProductPage");
    app.RunFrames(1);
    EXPECT_FALSE(app.IsLoaded("MediaInfo"));
    EXPECT_TRUE(app.IsLoaded("ProductPage"));
    EXPECT_FALSE(manager().mediaInfoPageLoaded());
}

TEST_F(Navigation, TheProductPageOpenedTwiceIsBuiltAgain)
{
    manager().ChangeContext("ProductPage");
    app.RunFrames(1);
    engine::Node* first = app.Find("ProductPage");
    ASSERT_NE(first, nullptr);
    // The handle tells whether the first node still exists. Comparing addresses would not be
    // enough, since a new node may be given the address of a deleted one.
    engine::Handle<engine::Node> firstBuild(first);

    manager().ChangeContext("ProductPage");
    app.RunFrames(1);
    EXPECT_FALSE(firstBuild.alive());
    EXPECT_TRUE(app.IsLoaded("ProductPage"));
    EXPECT_TRUE(manager().productPageLoaded());
    EXPECT_THAT(Pages(), ElementsAre("ACTION_PAGE_PRODUCT", "ACTION_PAGE_PRODUCT"));
}

TEST_F(Navigation, ClosingTheProductPageShowsTheBarAgainOnlyOverDiscoverOrProfile)
{
    struct Case {
        const char* screen;
        bool barShown;
    };
    // The made-up login is one the service does not know: the discover
    // screen's requests, answered with it, would log the user out.
    for (const char* list : { "media/findByMostRecentlyAdded", "media/findByMyViewHistory", "media/findByMostViewed" })
        app.service().ReplyTo(list, 200, "[]");
    app.Run(1);
    quorin::EnvironmentDataManager::logInUser("profile-1");
    for (const Case& c : { Case { "Descubre", true }, Case { "Profile", true }, Case { "Search", false } }) {
        // Changing to the screen already shown only logs a warning, so the first round, which is
        // on Descubre already, skips it.
        if (app.currentScreen() != c.screen)
            manager().ChangeContext(c.screen);
        quorin::BottomBarController& bar = *manager().bottom_bar;
        // Starting each round from a hidden bar makes sure that a bar in its visible place was
        // brought back by closing the page, not left there from before.
        bar.Hide(); // as the product page does when it opens
        manager().ChangeContext("ProductPage");
        app.Run(0.2);
        manager().Back();
        app.Run(0.2);
        const auto& position = app.Find("Foreground/bottomBar/bottomBG")->rect().position;
        // The positions are compared exactly, so the bar must have come to rest within the run
        // above. Over Search the two have to differ.
        EXPECT_EQ(position == bar.visiblePosition->rect().position, c.barShown) << c.screen;
    }
}

TEST_F(Navigation, LeavingTheTutorialPutsDiscoverUnderTheNextScreen)
{
    manager().ChangeContext("Tutorial");
    manager().ChangeContext("Settings");
    // The first entry comes from leaving Descubre for the tutorial. The second stands in for the
    // tutorial itself, so Back leads to Descubre and does not show the tutorial again.
    EXPECT_THAT(StackNames(), ElementsAre("Descubre", "Descubre"));
    manager().Back();
    EXPECT_EQ(app.currentScreen(), "Descubre");
}

// On a first run the tutorial has no screen before it. Leaving it for Descubre puts Descubre under
// Descubre: the first Back uses up that entry without a visible change, and the second finds the
// stack empty and quits.
TEST(NavigationFromTheFirstTutorial, ToDiscoverTheFirstBackStaysAndTheNextQuits)
{
    TestApp app;
    app.StartUp();
    ASSERT_EQ(app.currentScreen(), "Tutorial");

    app.manager().ChangeContext("Descubre");
    ASSERT_EQ(app.manager().contexts_controller->previousContexts().size(), 1u);
    app.manager().Back();
    EXPECT_EQ(app.currentScreen(), "Descubre");
    EXPECT_EQ(app.system().quitCount(), 0);
    app.manager().Back();
    EXPECT_EQ(app.system().quitCount(), 1);
}

TEST_F(Navigation, UnknownNamesAndDuplicatesFailWithTheirMessages)
{
    // The errors are caught by hand because the tests check the exact message as well as the type.
    // FAIL covers the case where nothing is thrown.
    try {
        manager().ChangeContext("Nowhere");
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Nowhere is not saved in list");
    }
    EXPECT_EQ(app.currentScreen(), "Descubre");

    try {
        // The object is a new one of another type; the name alone makes it a duplicate.
        contexts().AddContext("Search", std::make_shared<quorin::Descubre>());
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Search is already saved in list");
    }
    try {
        contexts().RemoveContext("Nowhere");
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Nowhere is not saved in list");
    }
    // The typed empty pointer picks the overload that takes a context rather than the one that
    // takes a name.
    EXPECT_THROW(
        contexts().ChangeContext(std::shared_ptr<quorin::Context>(), true), quorin::ArgumentNullError);
    try {
        // A context with this name is registered, but this object is not it. The controller goes
        // by the object here and uses the name just for the message.
        contexts().ChangeContext(std::make_shared<quorin::Descubre>(), true);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Descubre is not saved in list");
    }
    // This lookup throws another type than the calls above; std::out_of_range and
    // std::invalid_argument do not catch each other.
    EXPECT_THROW(contexts().GetContext("Nowhere"), std::out_of_range);
    EXPECT_EQ(app.currentScreen(), "Descubre");
    // None of the failed calls may leave a trace: a name pushed before the check would show up
    // here.
    EXPECT_THAT(StackNames(), IsEmpty());
}

TEST_F(Navigation, TheBackKeyGoesBackOnTheNextFrame)
{
    manager().ChangeContext("Settings");
    app.PressBack();
    EXPECT_EQ(app.currentScreen(), "Settings");
    app.RunFrames(1);
    EXPECT_EQ(app.currentScreen(), "Descubre");
    // The second frame shows that one press is handled once. Handled again, it would meet an empty
    // stack and end the app.
    app.RunFrames(1);
    EXPECT_EQ(app.currentScreen(), "Descubre");

    app.PressBack();
    app.RunFrames(1);
    EXPECT_TRUE(app.ended());
}

TEST(NavigationOfTheApp, QuittingStopsTheFrameLoop)
{
    TestApp app;
    // The first screen opened has nothing before it, so the Back below asks to quit before the
    // loop is even entered. The predicate given to Run does not ask it to stop.
    app.manager().contexts_controller->ChangeContext("Descubre", false);
    app.manager().Back();
    EXPECT_EQ(app.app().Run([] { return false; }, 100), 0);
}

} // namespace
