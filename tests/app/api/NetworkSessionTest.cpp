/*
 * Starts whole apps against the in-process service and checks how a session is obtained, renewed,
 * refused and tried again. A start asks for a user key, then for a recognition session, and opens
 * its first screen once it has both. A later request that meets a dead session is held until a new
 * one arrives, then sent again. The tests bring this about from outside, by moving the wall clock,
 * changing the client's address or replacing replies by path. Each test builds its own app, since
 * some need two starts and others must act before the start is complete.
 */
#include "app/TestApp.h"

#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/base/PopUpsController.h"

#include "engine/Spawn.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using apptest::TestApp;
using apptest::TestAppOptions;
using quorin::EnvironmentDataManager;
using quorin::NetworkController;
using quorin::PopUpType;
using ::testing::ElementsAre;

namespace {

// The session against the real service library, in-process, with the app's
// frames and wall clock.
class NetworkSession : public ::testing::Test {
protected:
    // Runs until the first screen is open; whether it opened.
    static bool StartUp(TestApp& app)
    {
        return app.RunUntil([&] { return !app.currentScreen().empty(); }, 5.0);
    }

    // A first media list: any request that needs the session.
    static std::optional<NetworkController::List<quorin::DataSchemes::MediaData>> MostSeen(TestApp& app)
    {
        // There are two layers of optional: the outer one is empty when no answer came within 5 s,
        // the inner one belongs to the reply itself. The result is shared because the coroutine
        // may still write to it after this helper has returned.
        auto out = std::make_shared<std::optional<NetworkController::List<quorin::DataSchemes::MediaData>>>();
        engine::Spawn([](NetworkController& network, decltype(out) result) -> engine::Task<void> {
            *result = co_await network.GetMostSeenMedia(0, 8);
        }(*app.manager().network_controller, out));
        app.RunUntil([&] { return out->has_value(); }, 5.0);
        return *out;
    }

    // Records events from this call on, so a test calls it just before the step it watches. The
    // number that comes with an error is dropped.
    static void ListenToPopUps(TestApp& app, std::vector<PopUpType>& opened, std::vector<std::string>& errors)
    {
        app.manager().popUps_controller->openPopUp.Add([&](PopUpType type) { opened.push_back(type); });
        app.manager().popUps_controller->onError.Add(
            [&](double, std::string message) { errors.push_back(std::move(message)); });
    }
};

TEST_F(NetworkSession, AFirstStartGetsAUserKeyThenASessionAndOpensTheTutorial)
{
    TestApp app;
    ASSERT_TRUE(StartUp(app));
    EXPECT_EQ(app.currentScreen(), "Tutorial");
    // The flag is already stored when the tutorial opens, not when the user has finished it.
    EXPECT_EQ(app.preferences().GetInt("TutorialSeen"), 1);
    EXPECT_TRUE(NetworkController::isRSInitialized);
    EXPECT_FALSE(EnvironmentDataManager::getUserKey().empty());
    EXPECT_TRUE(EnvironmentDataManager::getRecognitionSession().has_value());
    // Besides the texts of the labels on screen.
    std::vector<apptest::InProcessService::Seen> requests;
    for (const auto& seen : app.service().requests())
        if (seen.target.find("/l10n_str/") == std::string::npos)
            requests.push_back(seen);
    // Exactly two, and in this order, because the session request carries the key that the first
    // reply brought.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/wapi/user_keys");
    EXPECT_EQ(requests[1].target, "/wapi/recognition_sessions");
    EXPECT_THAT(requests[1].body, ::testing::HasSubstr(EnvironmentDataManager::getUserKey()));
}

TEST_F(NetworkSession, ASecondStartTakesTheUserKeyFromTheCacheAndOpensDiscover)
{
    testing_support::TempFolder data;
    platform::PreferenceMap stored;
    {
        // The first app is gone at the end of this block, before the second one opens the same
        // folder. Its preferences are copied while it is still alive.
        TestApp first(TestAppOptions { .dataDirectory = data.path() });
        ASSERT_TRUE(StartUp(first));
        stored = first.preferences().values();
    }
    // Not the tutorial flag: only the cached reply can tell this start from a first one.
    stored.erase("TutorialSeen");
    TestApp second(TestAppOptions { .preferences = stored, .dataDirectory = data.path() });
    ASSERT_TRUE(StartUp(second));
    EXPECT_EQ(second.currentScreen(), "Descubre");
    EXPECT_TRUE(second.service().requests().empty()) << "key from the cache, session still fresh";
}

TEST_F(NetworkSession, ASessionTheServiceExpiresIsRenewedAndTheRequestAnsweredWithTheNewOne)
{
    TestApp app;
    ASSERT_TRUE(StartUp(app));
    std::vector<PopUpType> opened;
    std::vector<std::string> errors;
    ListenToPopUps(app, opened, errors);
    const std::string firstSession = EnvironmentDataManager::getRecognitionSessionID();

    // Only the clock moves, and the app is not told. It sends the old session first and learns
    // from the refusal that it needs another.
    app.wallClock += std::chrono::hours(13); // past the service's session life
    const auto media = MostSeen(app);
    ASSERT_TRUE(media.has_value()) << "the caller got no answer";
    ASSERT_TRUE(media->has_value());
    EXPECT_FALSE((*media)->empty());
    EXPECT_NE(EnvironmentDataManager::getRecognitionSessionID(), firstSession);
    // One session from the start and one from the renewal.
    EXPECT_EQ(app.service().RequestsTo("/recognition_sessions"), 2);
    // The same list is requested twice, refused with the old session and answered with the new
    // one; the caller sees just the answer.
    EXPECT_EQ(app.service().RequestsTo("/media/findByMostViewed"), 2);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(NetworkController::isRSInitialized);
}

TEST_F(NetworkSession, ASessionUsedFromAnotherAddressIsReplacedAndTheRequestSentAgain)
{
    TestApp app;
    ASSERT_TRUE(StartUp(app));
    std::vector<PopUpType> opened;
    std::vector<std::string> errors;
    ListenToPopUps(app, opened, errors);
    const std::string firstSession = EnvironmentDataManager::getRecognitionSessionID();

    // The clock stays as it is here, so the changed address is the only reason for the service to
    // refuse the session.
    app.service().SetClientAddress("10.20.30.40");
    const auto media = MostSeen(app);
    ASSERT_TRUE(media.has_value() && media->has_value());
    EXPECT_FALSE((*media)->empty());
    EXPECT_NE(EnvironmentDataManager::getRecognitionSessionID(), firstSession);
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(app.manager().network_controller->gettingNewRecognition);
}

TEST_F(NetworkSession, WhenNoNewSessionCanBeHadTheWaitingRequestFailsInsteadOfHanging)
{
    TestApp app;
    ASSERT_TRUE(StartUp(app));
    app.wallClock += std::chrono::hours(13);
    // The old session has expired and this answer blocks a new one, so the request can neither be
    // answered nor be sent again.
    app.service().Answer("/recognition_sessions", 503, "sessions are resting");
    auto failed = std::make_shared<std::optional<std::string>>();
    engine::Spawn([](NetworkController& network, decltype(failed) out) -> engine::Task<void> {
        // The exception is caught inside the coroutine and kept as text. A query that succeeded
        // would store an empty string, so a value means that it ended and a text that is not empty
        // means that it threw.
        try {
            co_await network.GetMostSeenMedia(0, 8);
            *out = "";
        } catch (const std::exception& error) {
            *out = error.what();
        }
    }(*app.manager().network_controller, failed));
    ASSERT_TRUE(app.RunUntil([&] { return failed->has_value(); }, 5.0));
    EXPECT_FALSE(failed->value().empty()) << "the query has no reply to give";
    EXPECT_TRUE(app.log().Contains(engine::LogLevel::Error, "Failed to restart recognition session"));
}

TEST_F(NetworkSession, AnAppThatMustUpdateIsToldOnceAndKeepsNoSession)
{
    TestApp app;
    std::vector<PopUpType> opened;
    std::vector<std::string> errors;
    // The listeners are attached after one frame but before the session is answered, so the pop-up
    // cannot be missed.
    app.RunFrames(1);
    ListenToPopUps(app, opened, errors);
    // A complete session with a guid, so it is must_upgrade alone that makes the app turn it down.
    // The guid must not be stored, as the empty session ID below shows.
    app.service().Answer("/recognition_sessions", 200,
        R"({"creation_time":1714557600,"guid":"s-old","last_access_time":0,"must_upgrade":true,"user_key_guid":"k"})");
    // Far longer than the pauses of 1, 2 and 4 s in the next test, so a retry would show in the
    // request count.
    app.Run(40.0);
    EXPECT_THAT(opened, ElementsAre(PopUpType::MustUpdate));
    EXPECT_FALSE(NetworkController::isRSInitialized);
    EXPECT_EQ(EnvironmentDataManager::getRecognitionSessionID(), "");
    EXPECT_EQ(app.service().RequestsTo("/recognition_sessions"), 1) << "no retry: only an update helps";
    EXPECT_EQ(app.currentScreen(), "");
}

TEST_F(NetworkSession, AStartWithoutTheServiceTriesAgainWithGrowingPauses)
{
    TestApp app;
    app.service().Answer("/user_keys", 503, "no network");
    // Takes a span to run, not a point in time. The calls below end at 0.5, 1.5, 2.5, 3.5 and 6.5
    // s, while the attempts fall near 0, 1, 3 and 7 s.
    auto attemptsAfter = [&](double seconds) {
        app.Run(seconds);
        return app.service().RequestsTo("/user_keys");
    };
    EXPECT_EQ(attemptsAfter(0.5), 1); // t = 0.5 s
    EXPECT_EQ(attemptsAfter(1.0), 2); // the retry after 1 s
    EXPECT_EQ(attemptsAfter(1.0), 2); // the next one waits 2 s
    EXPECT_EQ(attemptsAfter(1.0), 3);
    // The service works again from 3.5 s on, but the running pause is not cut short: the count is
    // still 3 at 6.5 s, and StartUp then waits for the fourth attempt.
    app.service().ClearAnswers();
    EXPECT_EQ(attemptsAfter(3.0), 3); // then 4 s
    ASSERT_TRUE(StartUp(app));
    EXPECT_EQ(app.service().RequestsTo("/user_keys"), 4);
    EXPECT_TRUE(NetworkController::isRSInitialized);
}

TEST_F(NetworkSession, ClearingTheUserDataMakesTheNextStartAskTheServiceForAKey)
{
    testing_support::TempFolder data;
    platform::PreferenceMap stored;
    {
        TestApp first(TestAppOptions { .dataDirectory = data.path() });
        ASSERT_TRUE(StartUp(first));
        // The preferences are copied after the clearing, so the second app gets what it left
        // behind. The folder is handed on too, so a key reply still in the cache would show as no
        // request to /user_keys.
        first.manager().ClearUserData();
        stored = first.preferences().values();
    }
    TestApp second(TestAppOptions { .preferences = stored, .dataDirectory = data.path() });
    ASSERT_TRUE(StartUp(second));
    EXPECT_EQ(second.service().RequestsTo("/user_keys"), 1);
    EXPECT_EQ(second.service().RequestsTo("/recognition_sessions"), 1);
}

} // namespace
