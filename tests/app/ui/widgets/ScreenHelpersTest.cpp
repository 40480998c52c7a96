/*
 * Checks the components behind navigation buttons, and the observers told of screen changes, in a
 * started app with a logged-in user. An extra scene named Buttons holds one node per target
 * screen, and most tests call OnClick on the component directly instead of tapping.
 * OpenContextHelper keeps the last screen and the way into the tutorial in static members shared
 * by all its buttons, so the order of clicks decides where a button leads.
 */
#include "app/TestApp.h"

#include "app/base/ChangeContextObserver.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/core/ContextsController.h"
#include "app/core/QuorinManagerAccess.h"
#include "app/ui/widgets/OpenContextHelper.h"
#include "app/ui/widgets/ReturnBackHelper.h"

#include "engine/Scenes.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using apptest::TestApp;

namespace {

class ScreenHelpers : public ::testing::Test {
protected:
    ScreenHelpers()
    {
        app.preferences().SetInt("TutorialSeen", 1);
        app.StartUp();
        // Without a login, asking for Profile ends on the Guest screen, and the tests that expect
        // Profile would fail.
        quorin::EnvironmentDataManager::logInUser("profile-1");
        engine::Scenes::Register("Buttons", [](engine::Node& root) {
            root.AddChild("toDiscover").AddComponent<quorin::OpenContextHelper>().contextName = "Descubre";
            root.AddChild("toTutorial").AddComponent<quorin::OpenContextHelper>().contextName = "Tutorial";
            root.AddChild("toProfile").AddComponent<quorin::OpenContextHelper>().contextName = "Profile";
            root.AddChild("back").AddComponent<quorin::ReturnBackHelper>();
            // This is the one node that gets tapped, so it needs a size and an image for the
            // pointer to hit; the others are clicked by direct call.
            engine::Node& broken = root.AddChild("toNowhere");
            broken.rect().size = { 100, 100 };
            broken.AddComponent<engine::Image>();
            broken.AddComponent<quorin::OpenContextHelper>().contextName = "Nowhere";
        });
        engine::Scenes::LoadAdditive("Buttons");
        app.RunFrames(1);
    }

    template <class T> T& ButtonOf(const std::string& name)
    {
        return *app.Find("Buttons/" + name)->GetComponent<T>();
    }
    void Click(const std::string& name) { ButtonOf<quorin::OpenContextHelper>(name).OnClick(); }

    TestApp app;
};

// The click on toTutorial notes that it came from Profile. The toDiscover button then opens
// Profile in place of its own Descubre, and the note is cleared.
TEST_F(ScreenHelpers, ATutorialOpenedFromTheProfileLeadsBackToIt)
{
    Click("toProfile");
    Click("toTutorial");
    ASSERT_EQ(app.currentScreen(), "Tutorial");
    Click("toDiscover");
    EXPECT_EQ(app.currentScreen(), "Profile");
    EXPECT_EQ(quorin::OpenContextHelper::lastContext, "Profile");
    EXPECT_FALSE(quorin::OpenContextHelper::cameToTutorialFromProfile);
}

TEST_F(ScreenHelpers, ATutorialOpenedFromElsewhereLeadsToDiscover)
{
    app.manager().ChangeContext("Search");
    Click("toTutorial");
    Click("toDiscover");
    EXPECT_EQ(app.currentScreen(), "Descubre");
}

// OpenByEvent opens the screen in its argument, not the button's contextName: toDiscover opens
// Profile here. It also records that screen, so the next button knows where the tutorial was
// entered from.
TEST_F(ScreenHelpers, OpeningByEventRemembersTheScreenForTheNextButton)
{
    ButtonOf<quorin::OpenContextHelper>("toDiscover").OpenByEvent("Profile");
    EXPECT_EQ(app.currentScreen(), "Profile");
    Click("toTutorial");
    EXPECT_TRUE(quorin::OpenContextHelper::cameToTutorialFromProfile);
}

// The first click returns from Settings to Descubre. Nothing is left behind that, so the second
// asks the app to quit.
TEST_F(ScreenHelpers, TheBackButtonGoesBack)
{
    app.manager().ChangeContext("Settings");
    ButtonOf<quorin::ReturnBackHelper>("back").OnClick();
    EXPECT_EQ(app.currentScreen(), "Descubre");
    ButtonOf<quorin::ReturnBackHelper>("back").OnClick();
    EXPECT_TRUE(app.quitRequested());
}

// A tap's exception is caught on its way up and logged with the node's path, while a direct
// OnClick lets it reach the caller.
TEST_F(ScreenHelpers, ATapOnAButtonForAnUnknownScreenEndsThereAndIsLogged)
{
    app.Tap("Buttons/toNowhere");
    EXPECT_EQ(app.currentScreen(), "Descubre");
    EXPECT_TRUE(
        app.log().Contains(engine::LogLevel::Error, "Buttons/toNowhere: Nowhere is not saved in list"));
    EXPECT_THROW(ButtonOf<quorin::OpenContextHelper>("toNowhere").OnClick(), std::invalid_argument);
}

TEST_F(ScreenHelpers, ADestroyedObserverIsNeverToldAgain)
{
    engine::Node* barNode = app.Find("Foreground/bottomBar");
    auto* observer = barNode->GetComponent<quorin::ChangeContextObserver>();
    ASSERT_NE(observer, nullptr);
    ASSERT_EQ(observer->receivedContext()->getContextName(), "Descubre");

    // The bar's and the pop-ups' observers go with the foreground.
    const auto inForeground = static_cast<int>(
        app.Find("Foreground")->GetComponentsInChildren<quorin::ChangeContextObserver>().size());
    // With no observer in the foreground, the comparison of counts below would prove nothing.
    ASSERT_GE(inForeground, 1);
    // Observers outside the foreground stay attached, so the test compares a difference instead of
    // expecting zero.
    const int attachedBefore = app.manager().access->changeContextSubject->observerCount();
    engine::Scenes::Unload("Foreground");
    app.RunFrames(1);
    EXPECT_EQ(app.manager().access->changeContextSubject->observerCount(), attachedBefore - inForeground);
    EXPECT_NO_THROW(app.manager().ChangeContext("Search"));
    EXPECT_EQ(app.currentScreen(), "Search");
}

} // namespace
