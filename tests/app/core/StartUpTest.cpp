/*
 * Starts the app with different preferences, sessions and devices, and checks what the first frame
 * sets up and which screen opens first. The first frame opens the cache, tries the microphone and
 * keeps the screen awake, while the first screen waits until there is a recognition session. The
 * stored tutorial flag, or a first context set beforehand, then decides between the tutorial and
 * the discover screen. What a start reads has to be stored before the frames that read it, so the
 * order of the lines before StartUp matters.
 */
#include "app/TestApp.h"

#include "app/accounts/ProfileController.h"
#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/base/PopUpsController.h"
#include "app/core/ContextsController.h"
#include "app/net/Cache.h"
#include "app/ui/widgets/BottomBarController.h"

#include "platform/audio/CurrentMicrophone.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using apptest::TestApp;
using apptest::TestAppOptions;
using engine::LogLevel;
using ::testing::ElementsAre;

namespace {

// Counts the lines equal to the whole text; a line that merely contains it does not count.
int CountLines(const platform::DevLogRecorder& log, std::string_view text)
{
    int count = 0;
    for (const auto& line : log.lines())
        count += line.text == text ? 1 : 0;
    return count;
}

TEST(StartUp, WaitsForARecognitionSessionPollingTwiceASecond)
{
    // No service to give one.
    TestApp app(TestAppOptions { .service = false });
    app.RunFrames(1); // the first scene loads and its companion starts
    app.Run(2.0);

    // An empty name means that no screen has been opened yet, although the foreground is already
    // loaded.
    EXPECT_EQ(app.currentScreen(), "");
    // One line for each poll: 2.0 seconds at one poll every 0.5 seconds gives 4.
    EXPECT_EQ(CountLines(app.log(), "Waiting for initialization"), 4);
    EXPECT_TRUE(app.IsLoaded("Foreground"));

    app.GiveRecognitionSession();
    // One polling interval is enough for the next poll to find the session and open the screen.
    app.Run(0.5);
    EXPECT_EQ(app.currentScreen(), "Tutorial");
}

TEST(StartUp, FirstRunOpensTheTutorialWithoutTheBarAndTheNextRunOpensDiscover)
{
    platform::PreferenceMap stored;
    {
        // The block ends the first app before the next one is built, so the preferences copied out
        // are what the second run is given of the first.
        TestApp first;
        first.StartUp();
        EXPECT_EQ(first.currentScreen(), "Tutorial");
        EXPECT_TRUE(first.IsLoaded("Tutorial"));
        // The flag is written when the tutorial opens, not when the user finishes it.
        EXPECT_EQ(first.preferences().GetInt("TutorialSeen"), 1);
        EXPECT_FALSE(first.manager().bottom_bar->isVisible());
        EXPECT_THAT(first.analytics().ValuesOf("page"), ElementsAre("ACTION_PAGE_TUTORIAL"));
        stored = first.preferences().values();
    }
    TestApp next(TestAppOptions { .preferences = stored });
    next.StartUp();
    EXPECT_EQ(next.currentScreen(), "Descubre");
    EXPECT_TRUE(next.manager().bottom_bar->isVisible());
    EXPECT_THAT(next.analytics().ValuesOf("page"), ElementsAre("ACTION_PAGE_DISCOVER"));
}

TEST(StartUp, AUserKeyFromTheCacheOpensDiscoverEvenOnAFirstRun)
{
    TestApp app;
    app.RunFrames(1);
    // What the network controller's start does when its user-key reply came
    // from the response cache.
    app.manager().firstContext = "Descubre";
    app.StartUp();

    EXPECT_EQ(app.currentScreen(), "Descubre");
    // The tutorial was skipped rather than shown, so its flag must not be written.
    EXPECT_FALSE(app.preferences().HasKey("TutorialSeen"));
}

TEST(StartUp, AStoredSessionStartsAtOnceAndAnExpiredOneIsNotUsed)
{
    // One age on each side of the ten-hour limit: 9 hours is 32400 seconds and the session is
    // used, 11 hours is 39600 seconds and a new one is asked for.
    for (const int hoursOld : { 9, 11 }) {
        TestApp app;
        // Stored before any frame has run, so that the start finds it.
        quorin::EnvironmentDataManager::setRecognitionSession(
            "stored-session", app.WallClockSeconds() - hoursOld * 3600);
        ASSERT_TRUE(app.RunUntil([] { return quorin::NetworkController::isRSInitialized; }, 1.0))
            << hoursOld << " hours";
        EXPECT_EQ(
            quorin::EnvironmentDataManager::getRecognitionSessionID() == "stored-session", hoursOld <= 10)
            << hoursOld << " hours";
        app.Run(1.0);
        // The service does not know the made-up session, so the labels'
        // texts later restart it; the start-up itself asks only for what
        // it lacks.
        int sessionsBeforeTheTexts = 0;
        // Counts the session requests up to the first request for a text. A valid session needs
        // none, an expired one needs exactly one.
        for (const auto& seen : app.service().requests()) {
            if (seen.target.find("/l10n_str/") != std::string::npos)
                break;
            sessionsBeforeTheTexts += seen.target == "/wapi/recognition_sessions" ? 1 : 0;
        }
        EXPECT_EQ(sessionsBeforeTheTexts, hoursOld <= 10 ? 0 : 1) << hoursOld << " hours";
    }
}

TEST(StartUp, NetworkErrorsReachThePopUpHubOnlyOnceTheFirstScreenIsOpen)
{
    TestApp app;
    app.RunFrames(1);
    std::vector<std::pair<double, std::string>> shown;
    app.manager().popUps_controller->onError.Add(
        [&](double code, std::string message) { shown.emplace_back(code, message); });

    app.manager().network_controller->DisplayError(500, "before");
    app.StartUp();
    app.manager().network_controller->DisplayError(404, "after");

    // The early error is dropped, not held back: a queued 500 would stand before the 404 here.
    EXPECT_THAT(shown, ElementsAre(std::pair<double, std::string> { 404, "after" }));
}

TEST(StartUp, TheLogConsoleShowsFromTheFirstFrameOnlyAtTheHigherUnlockLevel)
{
    // Levels 0 and 1 must leave the console hidden, so the check is for exactly 2 and not for just
    // any stored level.
    for (const int level : { 0, 1, 2 }) {
        // A run after this version's one-time clean-up, which wipes the level.
        TestApp app(TestAppOptions {
            .preferences = { { "tl", level }, { std::string(quorin::Cache::VERSION_CLEANUP_KEY), 1 } } });
        app.RunFrames(1);
        EXPECT_EQ(app.Find("Main/debugConsole")->activeSelf(), level == 2) << "tl " << level;
    }
}

TEST(StartUp, TheFirstFrameOpensTheCacheAndKeepsTheScreenAwake)
{
    TestApp app;
    // Looked at before the first frame as well, to show that the frame is what changes it.
    EXPECT_FALSE(app.system().keepScreenAwake());
    app.RunFrames(1);

    EXPECT_TRUE(app.system().keepScreenAwake());
    EXPECT_EQ(app.preferences().GetInt(quorin::Cache::VERSION_CLEANUP_KEY), 1);
    EXPECT_TRUE(app.manager().access.alive());
    EXPECT_TRUE(quorin::QuorinManager::isInitialized);
}

TEST(StartUp, TheFirstFrameStartsAndEndsARecordingOnce)
{
    TestApp app;
    app.RunFrames(1);
    EXPECT_EQ(app.microphone().recordingsStarted(), 1);
    // The recording has already ended when the frame is over. The second that follows must not
    // start another, so the count stays at 1.
    EXPECT_FALSE(app.microphone().IsRecording(platform::FeederMicrophone::defaultDeviceName));
    app.Run(1.0);
    EXPECT_EQ(app.microphone().recordingsStarted(), 1);
}

TEST(StartUp, AMissingMicrophoneDoesNotStopTheStart)
{
    TestApp app;
    // Taken away after the app is built but before its first frame, which is when the microphone
    // is opened.
    platform::SetCurrentMicrophone(nullptr);
    app.RunFrames(1);
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "the microphone could not be opened at start-up"));
    // Shows that the rest of the first frame's work was done in spite of the missing device.
    EXPECT_TRUE(app.system().keepScreenAwake());
}

TEST(StartUp, TheManagerRegistersTheFourControllersAndTheScreens)
{
    TestApp app;
    app.RunFrames(1);
    quorin::QuorinManager& manager = app.manager();

    // Addresses are compared, so the lookup by type has to give the very object the manager holds
    // and not a second one.
    EXPECT_EQ(&manager.GetController<quorin::NetworkController>(), manager.network_controller.get());
    EXPECT_EQ(&manager.GetController<quorin::PopUpsController>(), manager.popUps_controller.get());
    EXPECT_EQ(&manager.GetController<quorin::ProfileController>(), manager.profile_controller.get());
    EXPECT_EQ(&manager.GetController<quorin::ContextsController>(), manager.contexts_controller.get());
    EXPECT_EQ(manager.GetControllers().size(), 4u);
    // The name a context is registered under can differ from what ToString gives; the lookup goes
    // by the registered name.
    EXPECT_EQ(manager.contexts_controller->GetContext("Debug").ToString(), "DebugZunel");
    EXPECT_EQ(manager.contexts_controller->GetContext("Timeline").getContextName(), "Timeline");
}

} // namespace
