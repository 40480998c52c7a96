/*
 * Checks what reaches the analytics backend, using a recorder that keeps each report as a kind, a
 * parameter name and a value. Reports go in through static calls, and the running app supplies the
 * backend they end up in. Some tests build the app without starting it, so that start-up adds no
 * reports of its own. Others let it run a frame to see the start-up check, its settings and the
 * first event.
 */
#include "app/TestApp.h"

#include "app/telemetry/GoogleAnalytics.h"
#include "app/telemetry/GoogleAnalyticsAccess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

using apptest::TestApp;
using apptest::TestAppOptions;
using quorin::GoogleAnalyticsAccess;
using quorin::GoogleAnalyticsEvent;
using pageType = GoogleAnalyticsAccess::pageType;
using actionType = GoogleAnalyticsEvent::actionType;
using platform::AnalyticsRecord;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TEST(Analytics, ScreenNamesMapToPagesExactlyAndWithCase)
{
    struct Case {
        // Optional, because a missing scene name is a case of its own. It gives the same page as
        // an empty name.
        std::optional<std::string_view> sceneName;
        pageType page;
        const char* reported;
    };
    // The match is exact: an unknown name, a different case, a trailing space, an empty name and
    // no name at all end up as ACTION_PAGE_OTHER. Note that "Guest" stands for the profile page of
    // a user who is not logged in.
    const Case cases[] = {
        { "Descubre", pageType::ACTION_PAGE_DISCOVER, "ACTION_PAGE_DISCOVER" },
        { "Profile", pageType::ACTION_PAGE_PROFILE_LOGGED, "ACTION_PAGE_PROFILE_LOGGED" },
        { "Guest", pageType::ACTION_PAGE_PROFILE_UNLOGGED, "ACTION_PAGE_PROFILE_UNLOGGED" },
        { "Search", pageType::ACTION_PAGE_SEARCH, "ACTION_PAGE_SEARCH" },
        { "Timeline", pageType::ACTION_PAGE_TIMELINE, "ACTION_PAGE_TIMELINE" },
        { "ProductPage", pageType::ACTION_PAGE_PRODUCT, "ACTION_PAGE_PRODUCT" },
        { "Catalogue", pageType::ACTION_PAGE_CATALOG, "ACTION_PAGE_CATALOG" },
        { "SelectSeason", pageType::ACTION_PAGE_SELECT_SEASON, "ACTION_PAGE_SELECT_SEASON" },
        { "SelectEpisode", pageType::ACTION_PAGE_SELECT_EPISODE, "ACTION_PAGE_SELECT_EPISODE" },
        { "CompleteProfile", pageType::ACTION_PAGE_COMPLETE_PROFILE, "ACTION_PAGE_COMPLETE_PROFILE" },
        { "CreateProfile", pageType::ACTION_PAGE_CREATE_PROFILE, "ACTION_PAGE_CREATE_PROFILE" },
        { "EditProfile", pageType::ACTION_PAGE_EDIT_PROFILE, "ACTION_PAGE_EDIT_PROFILE" },
        { "Favourites", pageType::ACTION_PAGE_FAVOURITES, "ACTION_PAGE_FAVOURITES" },
        { "ForgotPassword", pageType::ACTION_PAGE_FORGOT_PASSWORD, "ACTION_PAGE_FORGOT_PASSWORD" },
        { "Login", pageType::ACTION_PAGE_LOGIN, "ACTION_PAGE_LOGIN" },
        { "MediaInfo", pageType::ACTION_PAGE_MEDIAINFO, "ACTION_PAGE_MEDIAINFO" },
        { "NoProductsPage", pageType::ACTION_PAGE_NO_PRODUCTS_PAGE, "ACTION_PAGE_NO_PRODUCTS_PAGE" },
        { "Settings", pageType::ACTION_PAGE_SETTINGS, "ACTION_PAGE_SETTINGS" },
        { "TermsAndConditions", pageType::ACTION_PAGE_TERMS_AND_CONDITIONS,
            "ACTION_PAGE_TERMS_AND_CONDITIONS" },
        { "Tutorial", pageType::ACTION_PAGE_TUTORIAL, "ACTION_PAGE_TUTORIAL" },
        { "Debug", pageType::ACTION_PAGE_OTHER, "ACTION_PAGE_OTHER" },
        { "descubre", pageType::ACTION_PAGE_OTHER, "ACTION_PAGE_OTHER" },
        { "Descubre ", pageType::ACTION_PAGE_OTHER, "ACTION_PAGE_OTHER" },
        { "", pageType::ACTION_PAGE_OTHER, "ACTION_PAGE_OTHER" },
        { std::nullopt, pageType::ACTION_PAGE_OTHER, "ACTION_PAGE_OTHER" },
    };
    // The app has to exist, or the reports would be dropped. It is not started, so that
    // ACTION_INIT does not appear among the records.
    TestApp app(TestAppOptions { .start = false });
    for (const Case& c : cases) {
        const std::string shown(c.sceneName.value_or("(none)"));
        EXPECT_EQ(GoogleAnalyticsAccess::getPageTypeFromString(c.sceneName), c.page) << shown;
        // Each case compares the whole list of records, so those of the case before have to go
        // first.
        app.analytics().ClearEvents();
        GoogleAnalyticsAccess::trackPageBySceneName(c.sceneName);
        EXPECT_THAT(
            app.analytics().events(), ElementsAre(AnalyticsRecord { "page", "page_name", c.reported }))
            << shown;
    }
}

TEST(Analytics, ActionsAreSentByTheirNamesUnderEventName)
{
    TestApp app(TestAppOptions { .start = false });
    GoogleAnalyticsAccess::trackEvent(actionType::ACTION_RJ_CREATED);
    GoogleAnalyticsAccess::trackEvent(actionType::ACTION_PROD_SHARED);
    EXPECT_THAT(app.analytics().events(),
        ElementsAre(AnalyticsRecord { "event", "event_name", "ACTION_RJ_CREATED" },
            AnalyticsRecord { "event", "event_name", "ACTION_PROD_SHARED" }));
    // Two log lines surround a report, one before and one after it. The test looks for the first
    // with one action and for the second with the other.
    EXPECT_TRUE(app.log().Contains(
        engine::LogLevel::Info, "<color=yellow>Tracking event: ACTION_RJ_CREATED</color>"));
    EXPECT_TRUE(app.log().Contains(engine::LogLevel::Info, "Event tracked. ACTION_PROD_SHARED"));
}

TEST(Analytics, EveryActionHasItsOwnName)
{
    std::set<std::string_view> names;
    // A set drops duplicates, so nine entries from the values 0 to 8 prove that the names differ.
    // The loop does not notice an action added to the enum: its bound and the expected size have
    // to grow together.
    for (int value = 0; value <= 8; ++value)
        names.insert(GoogleAnalyticsEvent::NameOf(static_cast<actionType>(value)));
    EXPECT_EQ(names.size(), 9u);
    EXPECT_EQ(GoogleAnalyticsEvent::NameOf(actionType::ACTION_EXIT_APP), "ACTION_EXIT_APP");
    EXPECT_EQ(GoogleAnalyticsEvent::NameOf(actionType::ACTION_RJ_CREATED_FLOATING_BUTTON),
        "ACTION_RJ_CREATED_FLOATING_BUTTON");
}

TEST(Analytics, StartUpPreparesTheBackendAndReportsTheStart)
{
    TestApp app;
    // The backend check is done in the first frame, not while the app is being built.
    app.RunFrames(1);
    platform::AnalyticsRecorder& backend = app.analytics();
    EXPECT_EQ(backend.checkCount(), 1);
    EXPECT_EQ(backend.collectionEnabled(), true);
    EXPECT_EQ(backend.userProperties().at("sign_up_method"), "Google");
    EXPECT_EQ(backend.userId(), "user");
    EXPECT_EQ(backend.sessionTimeout(), std::chrono::minutes(30));
    EXPECT_THAT(backend.ValuesOf("event"), ElementsAre("ACTION_INIT"));

    // A further second of frames must not repeat the check.
    app.Run(1.0);
    EXPECT_EQ(backend.checkCount(), 1);
}

TEST(Analytics, AnUnavailableBackendIsLeftAloneButStillGetsReports)
{
    TestApp app;
    // This still takes effect although the app is already built, because the status is asked for
    // in the first frame. It has to be set before that frame runs.
    app.analytics().statusToReport = platform::AnalyticsDependencyStatus::UnavailablePermission;
    app.RunFrames(1);
    // An empty optional means the setting was never touched, which is different from collection
    // being switched off.
    EXPECT_EQ(app.analytics().collectionEnabled(), std::nullopt);
    EXPECT_EQ(app.analytics().userId(), std::nullopt);
    EXPECT_THAT(app.analytics().events(), IsEmpty());
    EXPECT_TRUE(app.log().Contains(engine::LogLevel::Error, "UnavailablePermission"));

    // Reporting does not look at the status found at start-up: the page is passed on even though
    // the start-up event was held back.
    GoogleAnalyticsAccess::trackPage(pageType::ACTION_PAGE_SEARCH);
    EXPECT_THAT(app.analytics().ValuesOf("page"), ElementsAre("ACTION_PAGE_SEARCH"));
}

TEST(Analytics, QuittingReportsTheExitOnce)
{
    TestApp app;
    app.RunFrames(1);
    // Removes the start-up event, so that the exit is the only one that can be left.
    app.analytics().ClearEvents();
    app.app().End();
    // Ending twice must give the same single report as ending once.
    app.app().End();
    EXPECT_THAT(app.analytics().ValuesOf("event"), ElementsAre("ACTION_EXIT_APP"));
}

TEST(Analytics, ReportsWithoutARunningAppAreDroppedQuietly)
{
    // No app is built in this test, so there is no backend to receive the event. The call has to
    // return without throwing, because code may report before the app is up or after it has gone.
    EXPECT_NO_THROW(GoogleAnalyticsAccess::trackEvent(actionType::ACTION_INIT));
}

} // namespace
