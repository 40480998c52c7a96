/*
 * Works the debug screen as a user does, by typing codes and tapping buttons, and checks the
 * unlock levels, the switch of service, the search timings, the clearing buttons and the timers.
 * The unlock level is stored in the preferences under "tl" and decides, when the screen opens,
 * whether the login or the tools are shown. DebugScreen starts a locked app, and
 * UnlockedDebugScreen stores level 1 before it opens the screen. Restart tests hand one run's
 * preferences to a second app, so they show what outlives a run. The two small text helpers for
 * timings and timers are tested without an app.
 */
#include "app/TestApp.h"

#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/dev/DebugTimes.h"
#include "app/dev/DebugZunelAccess.h"
#include "app/dev/DevSettings.h"
#include "app/dev/TimingText.h"
#include "app/net/Cache.h"
#include "app/search/APIAudioChunk.h"
#include "app/search/SearchEngine.h"
#include "app/telemetry/NotificationManager.h"

#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using apptest::TestApp;
using apptest::TestAppOptions;
using quorin::DevSettings;
using quorin::EnvironmentDataManager;

namespace {

constexpr const char* login = "Debug/debug/login_panel";
constexpr const char* tools = "Debug/debug/tools_panel";
// Ends with a slash, unlike the two panel paths above, so the name of a control is appended
// directly.
constexpr const char* toolsContent = "Debug/debug/tools_panel/content/";
const std::string preUrl = "https://pre.service.test:8766/wapi";

// The codes a deployment sets, not the build's, so the tests hold for any build.
void UseTestSettings()
{
    // The settings are reached through one shared object, so a test that changes a code changes it
    // for whatever reads the settings afterwards. Each fixture and RunOnce therefore set them
    // anew.
    DevSettings& settings = DevSettings::Current();
    settings.level1Code = "uno-1";
    settings.level2Code = "dos-2";
    settings.tokenCode = "token-3";
    settings.messagingLink = "https://share.test/send?text=";
    settings.productionUrl = apptest::InProcessService::baseUrl;
    settings.preProductionUrl = preUrl;
}

class DebugScreen : public ::testing::Test {
protected:
    explicit DebugScreen(TestAppOptions options = {})
        : app(std::move(options))
    {
        // Set before the start, so that the app already starts with the test's addresses and
        // codes.
        UseTestSettings();
        app.preferences().SetInt("TutorialSeen", 1);
        app.StartUp();
    }

    // Opens the screen and waits until it can be used. The name and the visible panel are both
    // awaited, because the name can change before the scene is loaded. A failed assertion leaves
    // only this function; the calling test goes on.
    void Open()
    {
        app.manager().ChangeContext("Debug");
        ASSERT_TRUE(
            app.RunUntil([this] { return app.currentScreen() == "Debug" && app.IsShown("Debug/debug"); }, 5));
        app.Run(0.2);
    }

    // Enters a code on the login panel, which therefore has to be showing.
    void Submit(const std::string& code)
    {
        app.Type(std::string(login) + "/code_field", code);
        app.Tap(std::string(login) + "/unlock_button");
        app.Run(0.1);
    }

    // Both panels are looked at, so a screen that showed the tools and the login together would
    // not count as unlocked.
    bool Unlocked() { return app.IsShown(tools) && !app.IsShown(login); }

    // Types into a field of the tools and leaves it, as a user does.
    void Enter(const std::string& field, const std::string& text)
    {
        const std::string path = std::string(toolsContent) + field;
        engine::Node* node = app.Find(path);
        if (!node)
            throw std::runtime_error("no field " + path);
        // Empties the field without telling its listeners, so that the old text is gone but the
        // emptying is not itself taken as an entry.
        node->GetComponent<engine::InputField>()->SetTextWithoutNotify("");
        app.Type(path, text);
        // Tapping elsewhere takes the focus from the field, which ends the edit and hands over the
        // text. With an empty text this tap is all that does so.
        app.Tap("Debug/debug/title");
        app.Run(0.1);
    }

    // Needs a search engine that still exists, since the handle's pointer is followed without a
    // check.
    quorin::SearchEngine& searchEngine() { return *app.manager().search_engine.getIfAlive(); }

    TestApp app;
};

TEST_F(DebugScreen, CodesUnlockAtTheirLevelAndNothingElseDoes)
{
    struct Case {
        std::string typed;
        std::optional<int> level;
    };
    // A code has to match exactly: a trailing space, other capitals and an empty entry are
    // refused. No level in a case means that the code must be refused.
    for (const Case& c : std::vector<Case> { { "uno-1", 1 }, { "dos-2", 2 }, { "uno-1 ", std::nullopt },
             { "UNO-1", std::nullopt }, { "", std::nullopt } }) {
        // The level stored by the round before would open the tools at once and leave no login to
        // type into.
        app.preferences().DeleteKey("tl");
        Open();
        ASSERT_FALSE(Unlocked()) << c.typed;
        Submit(c.typed);
        EXPECT_EQ(Unlocked(), c.level.has_value()) << c.typed;
        // An empty entry also counts as a wrong code and shows the message.
        EXPECT_EQ(app.IsShown(std::string(login) + "/wrong_code"), !c.level) << c.typed;
        EXPECT_EQ(app.preferences().HasKey("tl"), c.level.has_value()) << c.typed;
        if (c.level) {
            EXPECT_EQ(app.preferences().GetInt("tl"), *c.level) << c.typed;
        }
        // Leaves the screen so that the next Open builds it anew and reads the level again.
        app.manager().ChangeContext("Descubre");
        app.Run(0.5);
    }
    // A code the deployment left empty is no code at all.
    DevSettings::Current().level1Code = "";
    // Typed text and stored code are now both empty and would be equal in a plain comparison, so
    // the empty code has to be ruled out separately.
    app.preferences().DeleteKey("tl");
    Open();
    Submit("");
    EXPECT_FALSE(Unlocked());
}

TEST_F(DebugScreen, TheTokenCodeSendsTheTokenAndUnlocksNothing)
{
    Open();
    Submit("token-3");
    // No token has arrived yet, but the code still opens the link, with a text that says so. The
    // text is percent-encoded: a space becomes %20.
    ASSERT_EQ(app.system().openedUrls().size(), 1u);
    EXPECT_EQ(app.system().openedUrls()[0],
        "https://share.test/"
        "send?text=The%20push%20messaging%20token%20of%20this%20device%20could%20not%20be%20loaded.");
    // The token is delivered only once the app has subscribed, so that there is somebody to
    // receive it.
    ASSERT_TRUE(app.RunUntil([this] { return app.push().subscribeCount() == 1; }, 3));
    app.push().DeliverToken("0123456789abcdef0123456789abcdef");
    Submit("token-3");
    ASSERT_EQ(app.system().openedUrls().size(), 2u);
    // The adjacent literals join to one string. The split falls inside an escape: "%3A%" and
    // "200123..." together read as a colon, a space (%20) and then the token, which begins with
    // 0123.
    EXPECT_EQ(app.system().openedUrls()[1],
        "https://share.test/"
        "send?text=The%20push%20messaging%20token%20of%20this%20device%20is%3A%"
        "200123456789abcdef0123456789abcdef");
    EXPECT_FALSE(Unlocked());
    // The token code is a known code, so it is not reported as wrong, yet it stores no level
    // either.
    EXPECT_FALSE(app.IsShown(std::string(login) + "/wrong_code"));
    EXPECT_FALSE(app.preferences().HasKey("tl"));
}

// A first run that does `steps` and ends; its preferences, for the next.
platform::PreferenceMap RunOnce(const std::function<void(TestApp&)>& steps)
{
    TestApp app;
    UseTestSettings();
    app.preferences().SetInt("TutorialSeen", 1);
    app.StartUp();
    // Runs after the start-up is complete. The app ends with this function, so the next run gets
    // just the copied preferences.
    steps(app);
    return app.preferences().values();
}

TEST(DebugScreenRestart, TheLevelStaysForTheNextStartAndTheSecondShowsTheConsole)
{
    for (const std::string code : { "uno-1", "dos-2" }) {
        TestAppOptions restart;
        restart.preferences = RunOnce([&code](TestApp& app) {
            app.manager().ChangeContext("Debug");
            app.Run(1);
            app.Type(std::string(login) + "/code_field", code);
            app.Tap(std::string(login) + "/unlock_button");
            app.Run(0.1);
        });
        TestApp after(restart);
        // Looked at before the full start, since the console is shown from the first frames on and
        // not just when the debug screen opens.
        after.RunFrames(2);
        EXPECT_EQ(after.IsShown("Main/debugConsole"), code == "dos-2") << code;
        after.StartUp();
        after.manager().ChangeContext("Debug");
        after.Run(1);
        // No code is typed in this run; the stored level alone has to open the tools.
        EXPECT_TRUE(after.IsShown(tools) && !after.IsShown(login)) << code;
        // The console shows the latest lines of the log.
        if (code == "dos-2") {
            EXPECT_NE(after.TextOf("Main/debugConsole/console/console_lines"), "");
        }
    }
}

TEST(DebugScreenRestart, PreDoesNotOutliveTheRun)
{
    TestAppOptions restart;
    restart.preferences = RunOnce([](TestApp& app) {
        // Stored directly instead of typing the code. It has to come before the change of context,
        // because the screen looks at the level as it opens.
        app.preferences().SetInt("tl", 1);
        app.manager().ChangeContext("Debug");
        app.Run(1);
        app.Tap(std::string(toolsContent) + "environments/pre_button");
        // Waits until the second environment has a session of its own, so that the preferences
        // handed on contain both slots.
        ASSERT_TRUE(app.RunUntil(
            [] {
                return EnvironmentDataManager::getCurrentEnvironmentID() == 1
                    && EnvironmentDataManager::getRecognitionSession().has_value();
            },
            10));
    });
    TestApp next(restart);
    next.StartUp();
    // The chosen environment is not carried over: the new run is back at 0, although the data of
    // environment 1 was kept.
    EXPECT_EQ(EnvironmentDataManager::getCurrentEnvironmentID(), 0);
    EXPECT_EQ(next.manager().network_controller->GetBaseURL(), apptest::InProcessService::baseUrl);
    // Both slots were kept: the next switch finds its session.
    EXPECT_FALSE(EnvironmentDataManager::settings().environmentData[1].recognition_session_id.empty());
}

class UnlockedDebugScreen : public DebugScreen {
protected:
    // The base class has already started the app at this point, so the level only has to be there
    // before the screen is opened.
    UnlockedDebugScreen()
    {
        app.preferences().SetInt("tl", 1);
        Open();
    }
};

TEST_F(UnlockedDebugScreen, PreAndProSwitchServiceAndSlot)
{
    // Kept for the end of the test, where switching back must bring this same key back and not
    // fetch another.
    const std::string productionKey = EnvironmentDataManager::getUserKey();
    ASSERT_FALSE(productionKey.empty());
    EXPECT_EQ(app.TextOf(std::string(toolsContent) + "url_label"),
        std::string("URL: ") + apptest::InProcessService::baseUrl);

    app.Tap(std::string(toolsContent) + "environments/pre_button");
    EXPECT_EQ(EnvironmentDataManager::getCurrentEnvironmentID(), 1);
    EXPECT_EQ(app.manager().network_controller->GetBaseURL(), preUrl);
    EXPECT_EQ(app.TextOf(std::string(toolsContent) + "url_label"), "URL: " + preUrl);
    // Environment 1 has no session at first, so one has to be asked for, which takes some frames.
    ASSERT_TRUE(app.RunUntil([] { return EnvironmentDataManager::getRecognitionSession().has_value(); }, 10));
    // A copy, not a reference: the check after switching back compares against the slots as they
    // were at this moment.
    const auto slots = EnvironmentDataManager::settings().environmentData;
    EXPECT_FALSE(slots[1].recognition_session_id.empty());
    EXPECT_NE(slots[1].recognition_session_id, slots[0].recognition_session_id);
    app.Tap(std::string(toolsContent) + "environments/pro_button");
    // Gives a needless request for a new session time to finish. The session ID checked below
    // would then differ from the one stored in slot 0.
    app.Run(1);
    EXPECT_EQ(EnvironmentDataManager::getCurrentEnvironmentID(), 0);
    EXPECT_EQ(app.manager().network_controller->GetBaseURL(), apptest::InProcessService::baseUrl);
    EXPECT_EQ(EnvironmentDataManager::getUserKey(), productionKey);
    EXPECT_EQ(EnvironmentDataManager::getRecognitionSessionID(), slots[0].recognition_session_id);
}

// A text is read when it has digits and at most one separator, a point or a comma. Spaces around
// it are dropped, and digits may be missing on one side of the separator, as in ".5" or "7.", but
// not on both. Signs, exponents, words and spaces between digits are refused.
TEST(TimingText, ReadsBothSeparatorsAndRefusesTheRest)
{
    struct Case {
        const char* text;
        std::optional<float> seconds;
    };
    for (const Case& c : std::vector<Case> { { "1.5", 1.5f }, { "1,5", 1.5f }, { "2", 2.0f },
             { " 3.25 ", 3.25f }, { "0,05", 0.05f }, { ".5", 0.5f }, { "7.", 7.0f }, { "", std::nullopt },
             { " ", std::nullopt }, { ",", std::nullopt }, { "abc", std::nullopt }, { "1.2.3", std::nullopt },
             { "1,2.3", std::nullopt }, { "-1", std::nullopt }, { "+1", std::nullopt },
             { "1e3", std::nullopt }, { "inf", std::nullopt }, { "1 000", std::nullopt } }) {
        const std::optional<float> parsed = quorin::ParseTimingText(c.text);
        // Stops the test on a mismatch, so that both optionals hold a value when they are compared
        // below.
        ASSERT_EQ(parsed.has_value(), c.seconds.has_value()) << '"' << c.text << '"';
        if (parsed) {
            EXPECT_FLOAT_EQ(*parsed, *c.seconds) << c.text;
        }
    }
}

TEST_F(UnlockedDebugScreen, TimingFieldsSetTheSearchAndTheOnesToCome)
{
    // The search the screen found, and the design the next one is made from.
    searchEngine().Initialize();
    // The screen takes hold of the search that exists when it opens. Initialize has just made a
    // new one, so the screen is left and opened again to find it.
    app.manager().ChangeContext("Descubre");
    app.Run(0.5);
    Open();
    using Chunk = quorin::APIAudioChunk;
    using Events = quorin::SearchEvents;
    // One timing seen from both ends: the search that exists now and the design that later
    // searches are made from. The flag tells in which of the two groups the field stands.
    struct Field {
        std::string name;
        std::function<float(const Chunk&)> search;
        std::function<float(const Events&)> design;
        bool resync;
    };
    // The two sides name some timings differently, for example tickTime and askResultsInterval, or
    // firstMessageTime and firstTime. Each row ties such a pair to the field that sets both.
    const std::vector<Field> fields {
        { "total_field", [](const Chunk& s) { return s.maxSearchingTime; },
            [](const Events& e) { return e.maxSearchingInterval; }, false },
        { "partition_field", [](const Chunk& s) { return s.sendingInterval; },
            [](const Events& e) { return e.sendingInterval; }, false },
        { "tick_field", [](const Chunk& s) { return s.tickTime; },
            [](const Events& e) { return e.askResultsInterval; }, false },
        { "first_time_field", [](const Chunk& s) { return s.firstMessageTime; },
            [](const Events& e) { return e.firstTime; }, false },
        { "extra_time_field", [](const Chunk& s) { return s.extraAskingTime; },
            [](const Events& e) { return e.extraAskingTime; }, false },
        { "resync_total_field", [](const Chunk& s) { return s.resync_maxSearchingTime; },
            [](const Events& e) { return e.resync_maxSearchingInterval; }, true },
        { "resync_partition_field", [](const Chunk& s) { return s.resync_sendingInterval; },
            [](const Events& e) { return e.resync_sendingInterval; }, true },
        { "resync_tick_field", [](const Chunk& s) { return s.resync_tickTime; },
            [](const Events& e) { return e.resync_askResultsInterval; }, true },
        { "resync_first_time_field", [](const Chunk& s) { return s.resync_firstMessageTime; },
            [](const Events& e) { return e.resync_firstTime; }, true },
        { "resync_extra_time_field", [](const Chunk& s) { return s.resync_extraAskingTime; },
            [](const Events& e) { return e.resync_extraAskingTime; }, true },
    };
    const std::string refused = std::string(toolsContent) + "timing_refused";
    // Holds on to this one search for the whole loop, so the checks show that its own values
    // change and not that a new search took its place.
    const std::shared_ptr<Chunk> search = searchEngine().audioSearch;
    ASSERT_NE(search, nullptr);
    for (const Field& field : fields) {
        app.Tap(std::string(toolsContent) + "resync_values_toggle");
        app.Run(0.1);
        const bool resyncShown = app.IsShown(std::string(toolsContent) + "resync_values");
        // The first tap always flips the group, so a field in the same group as the one before
        // needs a second tap to get back. Going from the normal fields to the resync ones takes
        // just one.
        if (resyncShown != field.resync) {
            app.Tap(std::string(toolsContent) + "resync_values_toggle");
            app.Run(0.1);
        }
        ASSERT_EQ(app.IsShown(std::string(toolsContent) + "resync_values"), field.resync) << field.name;
        // Exactly one of the two groups may be visible.
        EXPECT_NE(app.IsShown(std::string(toolsContent) + "normal_values"), field.resync) << field.name;
        // For example "normal_values/total_field_row/total_field": each field sits in a row named
        // after it.
        const std::string path
            = (field.resync ? "resync_values/" : "normal_values/") + field.name + "_row/" + field.name;

        Enter(path, "1.5");
        EXPECT_FLOAT_EQ(field.search(*search), 1.5f) << field.name;
        EXPECT_FLOAT_EQ(field.design(searchEngine().audioSearchEvents), 1.5f) << field.name;
        EXPECT_FALSE(app.IsShown(refused));
        Enter(path, "2,25");
        EXPECT_FLOAT_EQ(field.search(*search), 2.25f) << field.name;
        // A refused entry must leave the 2.25 from the step above in both places and show the
        // message. The empty text counts as refused too, not as zero.
        for (const std::string text : { ",", "-3", "" }) {
            Enter(path, text);
            EXPECT_FLOAT_EQ(field.search(*search), 2.25f) << field.name << " '" << text << "'";
            EXPECT_FLOAT_EQ(field.design(searchEngine().audioSearchEvents), 2.25f) << field.name;
            EXPECT_TRUE(app.IsShown(refused)) << field.name << " '" << text << "'";
        }
        // An accepted value takes the message away again, so the next field starts without it. The
        // 4 stays in the design for the check after the loop.
        Enter(path, "4");
        EXPECT_FALSE(app.IsShown(refused));
    }
    // The search screen's next search is made with what was typed.
    searchEngine().Initialize();
    EXPECT_FLOAT_EQ(searchEngine().audioSearch->maxSearchingTime, 4.0f);
    EXPECT_FLOAT_EQ(searchEngine().audioSearch->resync_tickTime, 4.0f);
}

TEST_F(UnlockedDebugScreen, ClearingTheUserDataLocksAndStartsAFreshInstallation)
{
    // The screen goes back to the login by itself; the test does not open it again.
    app.Tap(std::string(toolsContent) + "clearing/clear_user_data_button");
    app.Run(0.1);
    EXPECT_TRUE(app.IsShown(login));
    EXPECT_FALSE(app.IsShown(tools));
    EXPECT_FALSE(app.preferences().HasKey("tl"));
    EXPECT_FALSE(app.preferences().HasKey("TutorialSeen"));
    // Without a key and a session the app would be stuck; it gets new ones.
    ASSERT_TRUE(app.RunUntil([] { return EnvironmentDataManager::getRecognitionSession().has_value(); }, 10));
    EXPECT_FALSE(EnvironmentDataManager::getUserKey().empty());
    // The settings are written anew after the clearing, so the new key and session are stored as
    // well.
    EXPECT_TRUE(app.preferences().HasKey(EnvironmentDataManager::preferencesKey));
}

TEST_F(UnlockedDebugScreen, ClearingTheCacheKeepsOnlyTheUserKeyReply)
{
    quorin::Cache& cache = quorin::Cache::Instance();
    // Entries are stored under the address followed by the language. The same form is needed here,
    // since clearing recognises the reply to keep by its entry name.
    const std::string keyReply = app.manager().network_controller->UserKeyUrl() + "_en_US";
    cache.Save(keyReply, std::string_view("{\"guid\":\"k\"}"));
    cache.Save("https://service.test:8766/wapi/media/films/x_en_US", std::string_view("{}"));
    app.Tap(std::string(toolsContent) + "clearing/clear_cache_button");
    app.Run(0.1);
    // Looks at the files on disk, so an entry that was merely forgotten in memory would not pass.
    EXPECT_TRUE(std::filesystem::exists(cache.EntryPath(keyReply)));
    EXPECT_FALSE(
        std::filesystem::exists(cache.EntryPath("https://service.test:8766/wapi/media/films/x_en_US")));
    EXPECT_TRUE(app.log().Contains(engine::LogLevel::Info, "Clearing caché"));
}

// Seconds are not split into minutes, so 75.5 gives 75:50. The value is rounded to hundredths
// before it is split: 0.999 is 99.9 hundredths, becomes 100 and carries over to 01:00. A negative
// time shows as zero.
TEST(DebugTimes, WriteSecondsAndHundredths)
{
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c : { Case { 0, "00:00" }, Case { 3.25f, "03:25" }, Case { 75.5f, "75:50" },
             Case { 0.999f, "01:00" }, Case { -1, "00:00" } })
        EXPECT_EQ(quorin::TimerText(c.seconds), c.text) << c.seconds;
}

TEST_F(UnlockedDebugScreen, TimersShowOverTheScreensAndFastTimeRunsTenTimesFaster)
{
    EXPECT_FALSE(app.IsShown("Foreground/debug_times"));
    app.Tap(std::string(toolsContent) + "show_times_toggle");
    app.Run(0.1);
    EXPECT_TRUE(app.IsShown("Foreground/debug_times"));
    app.manager().ChangeContext("Search");
    app.Run(1);
    searchEngine().StartAudioSearch();
    app.Run(2.5);
    const std::string timers = app.TextOf("Foreground/debug_times/times");
    // Finding the text at position 0 means that it begins with it. After 2.5 seconds the total
    // reads 02 and some hundredths, which are left open because they depend on the frames.
    EXPECT_EQ(timers.rfind("total: 02:", 0), 0u) << timers;
    EXPECT_NE(timers.find("\npartició: "), std::string::npos);
    EXPECT_NE(timers.find("\nresultats: "), std::string::npos);
    // Ends the search, so that it does not go on while the debug screen is open.
    searchEngine().Abort();

    app.manager().ChangeContext("Debug");
    app.Run(0.5);
    // The screen was closed and built again in between, so its toggle has to take its state from
    // the timers that are still showing.
    EXPECT_TRUE(
        app.Find(std::string(toolsContent) + "show_times_toggle")->GetComponent<engine::Toggle>()->isOn());
    app.Tap(std::string(toolsContent) + "fast_time_toggle");
    app.Run(0.1);
    EXPECT_DOUBLE_EQ(engine::Time::Current().timeScale(), quorin::DebugZunelAccess::fastTimeScale);
    app.Tap(std::string(toolsContent) + "fast_time_toggle");
    app.Run(0.1);
    // The second tap has to restore the normal speed exactly, since the time scale applies to the
    // whole app and not just to this screen.
    EXPECT_DOUBLE_EQ(engine::Time::Current().timeScale(), 1.0);
}

TEST_F(DebugScreen, HoldingTheProfileTabOpensIt)
{
    const std::string tab = "Foreground/bottomBar/bottomBG/tabs/tab_profile";
    // A short tap comes first, to show that it opens something else and that the holding is what
    // matters.
    app.Tap(tab);
    app.Run(1);
    EXPECT_NE(app.currentScreen(), "Debug");
    app.manager().ChangeContext("Descubre");
    app.Run(1);
    // A drag over no distance is a press held in place, here for 4.5 seconds.
    app.Drag(tab, 0, 0, 4.5);
    app.Run(1);
    EXPECT_EQ(app.currentScreen(), "Debug");
    // The gesture only opens the screen; without a stored level it still asks for a code.
    EXPECT_TRUE(app.IsShown(login));
    EXPECT_TRUE(app.IsShown("Foreground/bottomBar"));
}

} // namespace
