/*
 * Drives the static environment record through its setters and getters and compares the answers
 * with the JSON stored under envSettings in the preferences. The record has three slots, and the
 * current environment decides which one is read and written. A new TestApp stands for a new run,
 * so a restart is acted out by handing the saved preferences to a second one. Other tests feed in
 * short, mistyped or unparsable text, and the last ones check the masked text form that goes to
 * the log.
 */
#include "app/TestApp.h"

#include "app/base/EnvironmentDataManager.h"
#include "app/core/ContextsController.h"
#include "app/core/contexts/DebugZunel.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using apptest::TestApp;
using apptest::TestAppOptions;
using quorin::EnvironmentDataManager;

namespace {

// Compared character for character, so the order of the fields and the lack of spaces count as
// well. The adjacent raw strings join into a single line.
constexpr const char* freshText
    = R"({"environmentData":[)"
      R"({"recognition_session_id":"","recognition_session_creation_time":0,"user_key_id":"","user_profile_id":"","is_authenticated":false},)"
      R"({"recognition_session_id":"","recognition_session_creation_time":0,"user_key_id":"","user_profile_id":"","is_authenticated":false},)"
      R"({"recognition_session_id":"","recognition_session_creation_time":0,"user_key_id":"","user_profile_id":"","is_authenticated":false}]})";

// Only the platform services: the record is loaded on first use.
TestAppOptions Unstarted(platform::PreferenceMap preferences = {})
{
    return { .preferences = std::move(preferences), .start = false };
}

// Reads the stored text instead of asking the manager, so a change held in memory but not written
// is noticed. A missing slot or field comes back as null and fails the comparison.
nlohmann::json StoredSlot(TestApp& app, int slot)
{
    return nlohmann::json::parse(app.preferences().GetString("envSettings"))["environmentData"][slot];
}

TEST(EnvironmentData, AFirstStartStoresThreeEmptySlots)
{
    TestApp app(Unstarted());
    EnvironmentDataManager::Initialize();

    EXPECT_EQ(app.preferences().GetString("envSettings"), freshText);
    EXPECT_FALSE(EnvironmentDataManager::isUserLoggedIn());
    EXPECT_EQ(EnvironmentDataManager::getUserProfile(), std::nullopt);
    EXPECT_EQ(EnvironmentDataManager::getRecognitionSession(), std::nullopt);
    // A missing key reads as an empty string, while a missing profile or session reads as nullopt.
    EXPECT_EQ(EnvironmentDataManager::getUserKey(), "");
    EXPECT_TRUE(app.log().Contains(
        engine::LogLevel::Info, "Environment Settings Initialized.\n\nEnvironment Settings: \n"));
}

TEST(EnvironmentData, ASessionIsUsedUpToTenHoursOld)
{
    struct Case {
        double hoursOld;
        bool used;
    };
    TestApp app(Unstarted());
    // The limit is inclusive: 10 hours still passes, and 10.01 hours, about 36 seconds more, does
    // not. The case of -3 puts the creation time three hours ahead of the clock, and such a
    // session counts as usable.
    for (const Case c : { Case { 0, true }, Case { 9.99, true }, Case { 10, true }, Case { 10.01, false },
             Case { 11, false }, Case { -3, true } }) {
        // The age is turned into whole seconds before the current time. The case of exactly 10
        // hours depends on the set and the read seeing the same second.
        EnvironmentDataManager::setRecognitionSession(
            "session-a", app.WallClockSeconds() - static_cast<std::int64_t>(c.hoursOld * 3600));
        EXPECT_EQ(EnvironmentDataManager::getRecognitionSession().has_value(), c.used)
            << c.hoursOld << " hours";
        // The identifier is kept and sent whatever its age.
        EXPECT_EQ(EnvironmentDataManager::getRecognitionSessionID(), "session-a");
    }
}

TEST(EnvironmentData, ASessionNeedsBothItsIdentifierAndItsTime)
{
    TestApp app(Unstarted());
    // A creation time of 0 means that no time is known, so the identifier alone makes no usable
    // session.
    EnvironmentDataManager::setRecognitionSession("session-a", 0);
    EXPECT_EQ(EnvironmentDataManager::getRecognitionSession(), std::nullopt);
    EnvironmentDataManager::setRecognitionSession("", app.WallClockSeconds());
    EXPECT_EQ(EnvironmentDataManager::getRecognitionSession(), std::nullopt);
    EnvironmentDataManager::setRecognitionSession("session-a", app.WallClockSeconds());
    EXPECT_EQ(EnvironmentDataManager::getRecognitionSession(), "session-a");
    EnvironmentDataManager::removeRecognitionSession();
    EXPECT_EQ(EnvironmentDataManager::getRecognitionSession(), std::nullopt);
    EXPECT_EQ(EnvironmentDataManager::getRecognitionSessionID(), "");
}

TEST(EnvironmentData, ClearingUserDataKeepsTheLoginAndLoggingOutForgetsTheProfile)
{
    TestApp app(Unstarted());
    EnvironmentDataManager::setUserKey("key-1");
    EnvironmentDataManager::setRecognitionSession("session-a", app.WallClockSeconds());
    EnvironmentDataManager::logInUser("profile-1");

    EnvironmentDataManager::clearUserData();
    EXPECT_TRUE(EnvironmentDataManager::isUserLoggedIn());
    EXPECT_EQ(EnvironmentDataManager::getUserProfile(), "profile-1");
    EXPECT_EQ(EnvironmentDataManager::getUserKey(), "");
    EXPECT_EQ(EnvironmentDataManager::getRecognitionSessionID(), "");
    // Looks at the stored time, which shows that the clearing was written out and did not stop at
    // the memory.
    EXPECT_EQ(StoredSlot(app, 0)["recognition_session_creation_time"], 0);

    EnvironmentDataManager::logOutUser();
    EXPECT_FALSE(EnvironmentDataManager::isUserLoggedIn());
    EXPECT_EQ(EnvironmentDataManager::getUserProfile(), std::nullopt);
    // The getter already hides the profile of a logged-out user, so the stored field is what shows
    // that the identifier was erased.
    EXPECT_EQ(StoredSlot(app, 0)["user_profile_id"], "");
}

TEST(EnvironmentData, EveryChangeIsWrittenAndForcedToDiskAndSurvivesARestart)
{
    platform::PreferenceMap stored;
    {
        TestApp app(Unstarted());
        EnvironmentDataManager::Initialize();
        // Taken after Initialize, because loading for the first time stores a fresh record. From
        // here the three setters must add exactly one save apiece.
        const int savesBefore = app.preferences().saveCount();
        EnvironmentDataManager::setUserKey("key-1");
        EnvironmentDataManager::setRecognitionSession("session-a", app.WallClockSeconds());
        EnvironmentDataManager::logInUser("profile-1");
        EXPECT_EQ(app.preferences().saveCount(), savesBefore + 3);
        // Copied out before the block ends and the app goes. The second app gets nothing else from
        // the first run.
        stored = app.preferences().values();
    }
    TestApp restarted(Unstarted(stored));
    EnvironmentDataManager::Initialize();
    EXPECT_EQ(EnvironmentDataManager::getUserKey(), "key-1");
    EXPECT_EQ(EnvironmentDataManager::getRecognitionSession(), "session-a");
    EXPECT_EQ(EnvironmentDataManager::getUserProfile(), "profile-1");
}

TEST(EnvironmentData, PreProductionUsesTheSecondSlotAndLeavesTheFirstAlone)
{
    platform::PreferenceMap stored;
    {
        // Uses a fully started app, since the debug context that selects the environment belongs
        // to the contexts controller.
        TestApp app;
        app.RunFrames(1);
        EnvironmentDataManager::setUserKey("production-key");
        auto& debug = app.manager().contexts_controller->GetContext<quorin::DebugZunel>("Debug");
        debug.currentState = quorin::DebugZunel::DebugState::Pre;
        EXPECT_EQ(EnvironmentDataManager::getCurrentEnvironmentID(), 1);
        // The second slot is still blank, so an answer of production-key here would mean that the
        // switch was ignored.
        EXPECT_EQ(EnvironmentDataManager::getUserKey(), "");
        EnvironmentDataManager::setUserKey("pre-production-key");
        EnvironmentDataManager::logInUser("tester");

        // Both writes made under Pre must have gone to slot 1. Slot 0 keeps its key and stays
        // logged out.
        EXPECT_EQ(StoredSlot(app, 0)["user_key_id"], "production-key");
        EXPECT_EQ(StoredSlot(app, 0)["is_authenticated"], false);
        EXPECT_EQ(StoredSlot(app, 1)["user_key_id"], "pre-production-key");

        // Only the state changes back, with no reload, so the slot has to be chosen anew at the
        // next read.
        debug.currentState = quorin::DebugZunel::DebugState::Pro;
        EXPECT_EQ(EnvironmentDataManager::getUserKey(), "production-key");
        EXPECT_FALSE(EnvironmentDataManager::isUserLoggedIn());
        stored = app.preferences().values();
    }
    // Every run starts on production.
    TestApp restarted(TestAppOptions { .preferences = stored });
    restarted.RunFrames(1);
    EXPECT_EQ(EnvironmentDataManager::getCurrentEnvironmentID(), 0);
    EXPECT_EQ(EnvironmentDataManager::getUserKey(), "production-key");
    // The second slot comes through the restart although this run does not select it.
    EXPECT_EQ(StoredSlot(restarted, 1)["user_key_id"], "pre-production-key");
}

TEST(EnvironmentData, AReaderBeforeInitializeSeesTheStoredRecordNotABlankOne)
{
    TestApp app(Unstarted({ { "envSettings",
        std::string(
            R"({"environmentData":[{"user_key_id":"kept-key","is_authenticated":true,"user_profile_id":"p"}]})") } }));
    // This setter is the first use of the record. If it saved before loading what is stored, blank
    // slots would overwrite kept-key.
    EnvironmentDataManager::setRecognitionSession("session-a", app.WallClockSeconds());
    EXPECT_EQ(StoredSlot(app, 0)["user_key_id"], "kept-key");
    EXPECT_EQ(EnvironmentDataManager::getUserProfile(), "p");
}

TEST(EnvironmentData, AnOlderOrDamagedRecordStillGivesEverySlot)
{
    struct Case {
        const char* stored;
        const char* expectedKey;
    };
    // Damage is limited to what is wrong: in the first case the time given as text becomes 0 while
    // k0 beside it is kept. Where the list of slots is a string or absent, the slots start out
    // blank.
    const Case cases[] = {
        // Fewer slots than environments, and fields of the wrong type.
        { R"({"environmentData":[{"user_key_id":"k0","recognition_session_creation_time":"soon"}]})", "k0" },
        { R"({"environmentData":"none"})", "" },
        { R"({})", "" },
    };
    for (const Case& c : cases) {
        TestApp app(Unstarted({ { "envSettings", std::string(c.stored) } }));
        EnvironmentDataManager::Initialize();
        EXPECT_EQ(EnvironmentDataManager::getUserKey(), c.expectedKey) << c.stored;
        EXPECT_EQ(EnvironmentDataManager::settings().environmentData[0].recognition_session_creation_time, 0);
        // Saving writes the completed record, so the stored list has three slots even when one or
        // none was read.
        EnvironmentDataManager::setUserKey("new");
        EXPECT_EQ(
            nlohmann::json::parse(app.preferences().GetString("envSettings"))["environmentData"].size(), 3u);
    }
}

TEST(EnvironmentData, TextThatIsNotJsonIsKeptAsideAndAFreshRecordUsed)
{
    TestApp app(Unstarted({ { "envSettings", std::string("{not json") } }));
    // Unlike the records above, this text cannot be parsed at all. Initialize stores a copy under
    // a second name, since the fresh record takes over envSettings.
    EnvironmentDataManager::Initialize();
    EXPECT_EQ(app.preferences().GetString("envSettings"), freshText);
    EXPECT_EQ(app.preferences().GetString("envSettings-unreadable"), "{not json");
    EXPECT_TRUE(app.log().Contains(engine::LogLevel::Error, "not a JSON object"));
}

TEST(EnvironmentData, LogLinesNeverShowTheKeyOrTheSessionInFull)
{
    TestApp app(Unstarted());
    const std::string key = "8f14e45f-ceea-467f-a0e6-1c5a4cb5d2b1";
    const std::string session = "c9f0f895-fb98-4b91-99f5-1a0e2d8c7a64";
    EnvironmentDataManager::setUserKey(key);
    EnvironmentDataManager::setRecognitionSession(session, app.WallClockSeconds());

    // Goes through the recorded lines of every level, not just the two looked for below.
    for (const auto& line : app.log().lines()) {
        EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(session), std::string::npos) << line.text;
    }
    // Masking leaves the last four characters, here d2b1, behind four asterisks. The creation time
    // is printed in full.
    EXPECT_TRUE(app.log().Contains(engine::LogLevel::Info, "user_key_id: ****d2b1\n"));
    EXPECT_TRUE(app.log().Contains(engine::LogLevel::Info,
        "recognition_session_creation_time: " + std::to_string(app.WallClockSeconds()) + "\n"));
}

} // namespace

namespace {

TEST(EnvironmentData, TheTextFormShowsTheTwoSelectableEnvironments)
{
    quorin::environmentSettings settings;
    // The values are given by position: session, creation time, key, profile, logged in. Moving a
    // field in the struct would silently change their meaning here.
    settings.environmentData[0]
        = { "c9f0f895-fb98-4b91-99f5-1a0e2d8c7a64", 1714557600, "", "profile-1", true };
    // The third slot is filled to show that the text stops after id 1. An empty identifier prints
    // as nothing, without asterisks.
    settings.environmentData[2].user_profile_id = "never shown";
    EXPECT_EQ(EnvironmentDataManager::ToText(settings),
        "Environment Settings: \n"
        "Environment with id 0 data:\n"
        "recognition_session_id: ****7a64\n"
        "recognition_session_creation_time: 1714557600\n"
        "user_key_id: \n"
        "user_profile_id: profile-1\n"
        "is_authenticated: True\n\n"
        "Environment with id 1 data:\n"
        "recognition_session_id: \n"
        "recognition_session_creation_time: 0\n"
        "user_key_id: \n"
        "user_profile_id: \n"
        "is_authenticated: False\n\n");
}

} // namespace
