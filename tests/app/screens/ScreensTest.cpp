#include "app/TestApp.h"

#include "app/base/ContextData.h"
#include "app/base/ScreenNames.h"
#include "app/core/ContextsController.h"
#include "app/core/QuorinManagerAccess.h"
#include "app/screens/ScreenDataAssets.h"

#include "engine/Scenes.h"

#include <gtest/gtest.h>

using apptest::TestApp;

namespace {

TEST(Screens, EveryScreenHasAScenePlusTheForeground)
{
    TestApp app;
    app.RunFrames(1);
    for (std::string_view name : quorin::screenNames) {
        const std::string screen(name);
        // The screen's data names the scene registered under its name.
        EXPECT_EQ(app.manager().contexts_controller->GetContext(screen).getContextName(), screen);
        engine::Scenes::LoadAdditive(screen);
        app.RunFrames(1);
        EXPECT_TRUE(app.IsShown(screen + "/background")) << screen;
        engine::Scenes::Unload(screen);
    }
    EXPECT_TRUE(app.IsShown("Foreground/bottomBar/bottomBG/tabs/tab_discover"));
    EXPECT_TRUE(app.IsShown("Foreground/bottomBar/bottomBG/tabs/tab_search"));
    EXPECT_TRUE(app.IsShown("Foreground/bottomBar/bottomBG/tabs/tab_profile"));
}

TEST(Screens, UnknownScreenDataIsAnError)
{
    quorin::RegisterScreenDataAssets();
    EXPECT_THROW(quorin::ContextData::Load("UI/Nowhere"), std::out_of_range);
    EXPECT_EQ(quorin::ContextData::Load("UI/Debug").sceneName, "Debug");
}

TEST(Screens, TheFirstSceneHoldsTheCompanionTheAnalyticsAndAHiddenConsole)
{
    TestApp app;
    app.RunFrames(1);
    EXPECT_TRUE(app.IsShown("Main/manager"));
    EXPECT_TRUE(app.IsShown("Main/analytics"));
    EXPECT_FALSE(app.IsShown("Main/debugConsole"));
    EXPECT_TRUE(app.manager().access->changeContextSubject.alive());
}

} // namespace
