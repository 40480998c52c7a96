/*
 * Runs the manager's coroutines in a test app and checks what they leave behind in the login, the
 * contexts, the pop-ups and the analytics. RunTask steps the app's frames until a coroutine ends
 * and turns a thrown exception into text, so a test can look at a value or an error in the same
 * way. The fixture runs one frame and then clears the analytics, so the later checks see only what
 * the test itself caused. Tests that need a login or a stored session set it before the call that
 * reads it.
 */
#include "app/TestApp.h"

#include "app/accounts/ProfileController.h"
#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/base/PopUpsController.h"
#include "app/core/ContextsController.h"
#include "app/core/contexts/Catalogue.h"
#include "app/core/contexts/MediaInfo.h"

#include "engine/Spawn.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using apptest::TestApp;
using quorin::PopUpType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Runs a task to its end on the app's frames and gives its outcome.
template <class T> struct Outcome {
    // Stays empty when the task throws, which tells a failure apart from a task that returned
    // false.
    std::optional<T> value;
    std::string error;
};

// The result and the flag are shared with the spawned coroutine, because it can still be waiting
// when this function gives up and returns.
template <class T> Outcome<T> RunTask(TestApp& app, engine::Task<T> task)
{
    auto outcome = std::make_shared<Outcome<T>>();
    auto done = std::make_shared<bool>(false);
    // The lambda captures nothing and takes all it needs as parameters. Parameters live in the
    // coroutine's frame, while captures would live in the temporary lambda, which is gone after
    // this statement.
    engine::Spawn([](engine::Task<T> inner, std::shared_ptr<Outcome<T>> out,
                      std::shared_ptr<bool> finished) -> engine::Task<void> {
        try {
            out->value = co_await std::move(inner);
        } catch (const std::exception& error) {
            out->error = error.what();
        }
        *finished = true;
    }(std::move(task), outcome, done));
    // A task still waiting at the limit gives an outcome with neither a value nor an error.
    app.RunUntil([&] { return *done; }, 1.0);
    return *outcome;
}

class ManagerOperations : public ::testing::Test {
protected:
    ManagerOperations()
    {
        app.RunFrames(1);
        app.manager().popUps_controller->openPopUp.Add([this](PopUpType type) { popUps.push_back(type); });
        // Drops the events recorded during the first frame, so that IsEmpty checks can hold.
        app.analytics().ClearEvents();
    }

    TestApp app;
    // The pop-ups in the order they were asked for; comparing the whole list also catches one that
    // opens twice.
    std::vector<PopUpType> popUps;
};

TEST_F(ManagerOperations, AFavouriteWithoutALoginAsksToLogInAndSendsNothing)
{
    const auto outcome = RunTask(app, app.manager().SetFavourite("product-1", true));
    // An empty optional does not equal false, so this also proves that the task ended without an
    // exception.
    EXPECT_EQ(outcome.value, false);
    EXPECT_THAT(popUps, ElementsAre(PopUpType::NeedLogin));
    EXPECT_THAT(app.analytics().events(), IsEmpty());

    EXPECT_EQ(RunTask(app, app.manager().GetFavourite("product-1")).value, false);
}

TEST_F(ManagerOperations, AFailedFavouriteRequestEndsWithItsErrorAndNoReport)
{
    // Without the login the call would stop at the pop-up and the failing request would not be
    // reached.
    quorin::EnvironmentDataManager::logInUser("profile-1");
    app.service().Answer("favorite_status", 503, "favourites are resting");
    const auto outcome = RunTask(app, app.manager().SetFavourite("product-1", true));
    // Here the task throws; a missing login, in contrast, ends normally with false.
    EXPECT_EQ(outcome.value, std::nullopt);
    EXPECT_THAT(outcome.error, ::testing::HasSubstr("favourite could not be changed"));
    EXPECT_THAT(popUps, IsEmpty());
    EXPECT_THAT(app.analytics().events(), IsEmpty());
}

TEST_F(ManagerOperations, ClearingUserDataLogsOutAndForgetsTheKeyAndTheSession)
{
    quorin::QuorinManager& manager = app.manager();
    quorin::EnvironmentDataManager::setUserKey("key-1");
    // Stamped with the current time, so that an empty ID further down comes from the clearing and
    // not from the session's age.
    quorin::EnvironmentDataManager::setRecognitionSession("session-a", app.WallClockSeconds());
    quorin::EnvironmentDataManager::logInUser("profile-1");
    manager.profile_controller->userProfileData.name = "Ana";
    // The status differs from 0 so that the reset can be seen.
    manager.network_controller->recognitionJobData = { "job-1", 5 };

    manager.ClearUserData();
    EXPECT_FALSE(manager.profile_controller->isUserLoggedIn());
    EXPECT_EQ(manager.profile_controller->userProfileData.name, std::nullopt);
    EXPECT_EQ(quorin::EnvironmentDataManager::getUserKey(), "");
    EXPECT_EQ(quorin::EnvironmentDataManager::getRecognitionSessionID(), "");
    EXPECT_EQ(manager.network_controller->recognitionJobData.guid, std::nullopt);
    EXPECT_EQ(manager.network_controller->recognitionJobData.status, 0);
}

TEST_F(ManagerOperations, TheCatalogueShowsAFilmInBothContextsAndOpensAtItsStart)
{
    auto& contexts = *app.manager().contexts_controller;
    auto& catalogue = contexts.GetContext<quorin::Catalogue>("Catalogue");
    // A marker that differs from the expected 1.0, so the last check shows that the scroll value
    // was really written.
    catalogue.currentNormalizedScrollValue = 0.25;
    quorin::DataSchemes::FilmData film;
    film.guid = "film-1";

    // The awaited call gives no value to pass on, and Outcome cannot hold a void, so the wrapper
    // returns a bool. It takes the catalogue by reference, since the test reads the same object
    // afterwards.
    RunTask(app, [](quorin::Catalogue& target, quorin::DataSchemes::FilmData media) -> engine::Task<bool> {
        co_await target.SetMediaData(quorin::DataSchemes::BaseMediaData(media));
        co_return true;
    }(catalogue, film));

    ASSERT_TRUE(std::holds_alternative<quorin::DataSchemes::FilmData>(catalogue.genericMediaData));
    EXPECT_EQ(std::get<quorin::DataSchemes::FilmData>(catalogue.genericMediaData).guid, "film-1");
    const auto& shown = contexts.GetContext<quorin::MediaInfo>("MediaInfo").genericData;
    ASSERT_TRUE(std::holds_alternative<quorin::DataSchemes::FilmData>(shown));
    EXPECT_EQ(catalogue.currentNormalizedScrollValue, 1.0);
}

TEST_F(ManagerOperations, AFailedSeriesLookupLeavesBothContextsAsTheyWere)
{
    auto& contexts = *app.manager().contexts_controller;
    auto& catalogue = contexts.GetContext<quorin::Catalogue>("Catalogue");
    catalogue.currentNormalizedScrollValue = 0.25;
    quorin::DataSchemes::TVSeriesChapterData episode;
    episode.guid = "episode-1";

    const auto outcome = RunTask(app,
        [](quorin::Catalogue& target, quorin::DataSchemes::TVSeriesChapterData media) -> engine::Task<bool> {
            co_await target.SetMediaData(quorin::DataSchemes::BaseMediaData(media));
            co_return true;
        }(catalogue, episode));

    // No reply is set up for the series lookup, and the error it ends with has to reach the
    // caller. The empty contexts and the unchanged 0.25 below show that nothing is written before
    // the lookup has succeeded.
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_TRUE(quorin::DataSchemes::IsEmpty(catalogue.genericMediaData));
    EXPECT_TRUE(
        quorin::DataSchemes::IsEmpty(contexts.GetContext<quorin::MediaInfo>("MediaInfo").genericData));
    EXPECT_EQ(catalogue.currentNormalizedScrollValue, 0.25);
}

TEST_F(ManagerOperations, InitializeRunsItsBodyOncePerProcess)
{
    // The fixture's first frame has already led to the first call, so the call below is a repeated
    // one. The session is stored between the two, where only a second run of the body could pick
    // it up.
    ASSERT_TRUE(quorin::NetworkController::isInitializeCalled);
    quorin::EnvironmentDataManager::setRecognitionSession("session-a", app.WallClockSeconds());
    RunTask(app, [](quorin::QuorinManager& manager) -> engine::Task<bool> {
        co_await manager.network_controller->Initialize();
        co_return true;
    }(app.manager()));
    // A second run would have found the stored session.
    EXPECT_FALSE(quorin::NetworkController::isRSInitialized);
}

} // namespace
