/*
 * Steps a whole App on a manual clock to check when its first scene is loaded and how many frames
 * Run plays before a count or a stop request ends it.
 */
#include "app/App.h"

#include "platform/PreferencesMemoryStore.h"

#include "engine/ManualClock.h"

#include <gtest/gtest.h>

namespace {

// Each call makes a fresh in-memory store, so preferences don't pass from one test to the next.
quorin::PlatformServices testServices()
{
    return { platform::DataDirectory("/nonexistent/quorin-test"),
        std::make_unique<platform::PreferencesMemoryStore>(), platform::DeviceInfo {} };
}

TEST(App, LoadsTheFirstSceneOnTheFirstFrame)
{
    quorin::App app(testServices(), std::make_shared<engine::ManualClock>());
    app.Start();
    EXPECT_FALSE(app.engine().scenes().IsLoaded(std::string(quorin::App::firstSceneName)));
    app.engine().Step(1.0 / 60);
    EXPECT_TRUE(app.engine().scenes().IsLoaded(std::string(quorin::App::firstSceneName)));
}

TEST(App, RunsSixtyFramesASecondUntilTheCountOrAStop)
{
    quorin::App app(testServices(), std::make_shared<engine::ManualClock>());
    app.Start();

    EXPECT_EQ(app.Run([] { return false; }, 90), 90);
    EXPECT_EQ(app.engine().time().frameCount(), 90);
    EXPECT_NEAR(app.engine().time().time(), 1.5, 1e-9);

    int asked = 0;
    // The question comes before each frame: asks one to four say no, the fifth says yes, so four
    // frames run.
    EXPECT_EQ(app.Run([&] { return ++asked > 4; }), 4);
    EXPECT_EQ(app.Run([] { return true; }, 10), 0);
    EXPECT_EQ(app.Run([] { return false; }, 0), 0);
    EXPECT_EQ(app.engine().time().frameCount(), 94);
}

} // namespace
