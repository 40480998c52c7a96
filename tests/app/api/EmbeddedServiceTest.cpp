#include "app/TestApp.h"

#include "app/AppServiceConnection.h"
#include "app/EmbeddedService.h"
#include "app/api/NetworkController.h"
#include "app/api/QuorinEndPoints.h"
#include "app/base/EnvironmentDataManager.h"

#include "engine/Spawn.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using apptest::TestApp;
using apptest::TestAppOptions;

namespace {

// Frames with real time between them, for replies that travel over
// loopback; the deadline only keeps a broken start from hanging the suite.
bool RunWithRealTimeUntil(TestApp& app, const std::function<bool()>& condition)
{
    // The limit is taken from the steady clock, so a change of the system time can neither shorten
    // nor stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The condition is tested before the first frame, so one that already holds returns true
    // without running any.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        app.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The response cache is keyed by URL: a new port at every start would never
// hit it and would leave a key behind each time.
TEST(EmbeddedService, KeepsItsPortAcrossStartsWhileTheLastOneIsFree)
{
    testing_support::TempFolder folder;
    std::string first;
    {
        const quorin::EmbeddedService service(folder.path());
        first = service.BaseUrl();
    }
    const quorin::EmbeddedService again(folder.path());
    EXPECT_EQ(again.BaseUrl(), first);

    // Another service whose last port is now taken starts on a free one.
    testing_support::TempFolder other;
    std::filesystem::copy_file(folder.path() / "port", other.path() / "port");
    const quorin::EmbeddedService elsewhere(other.path());
    EXPECT_NE(elsewhere.BaseUrl(), first);
    EXPECT_TRUE(elsewhere.BaseUrl().starts_with("https://127.0.0.1:"));
}

TEST(EmbeddedService, WithoutAServiceGivenTheAppStartsItsOwnAndTalksToItOverHttps)
{
    TestApp app(TestAppOptions { .start = false, .service = false });
    quorin::AppServiceConnection connection(
        quorin::AppOptions {}, platform::DataDirectory(app.dataDirectory()), app.engine().mainThreadQueue());
    ASSERT_TRUE(connection.embedded());
    EXPECT_TRUE(connection.baseUrl().starts_with("https://127.0.0.1:")) << connection.baseUrl();
    EXPECT_TRUE(connection.baseUrl().ends_with("/wapi")) << connection.baseUrl();
    EXPECT_EQ(quorin::QuorinEndPoints::API_URL(), connection.baseUrl());
    EXPECT_TRUE(std::filesystem::exists(
        app.dataDirectory() / quorin::AppServiceConnection::embeddedFolderName / "quorin-service.db"));

    app.app().Start();
    ASSERT_TRUE(RunWithRealTimeUntil(app, [&] { return !app.currentScreen().empty(); }));
    EXPECT_EQ(app.currentScreen(), "Tutorial");
    EXPECT_FALSE(quorin::EnvironmentDataManager::getUserKey().empty());
    EXPECT_TRUE(quorin::EnvironmentDataManager::getRecognitionSession().has_value());

    // A content query reaches the demo catalogue through the same connection.
    auto films
        = std::make_shared<std::optional<quorin::NetworkController::List<quorin::DataSchemes::MediaData>>>();
    // The lambda captures nothing: captures would die with the temporary lambda at the first
    // suspension, while parameters live in the coroutine's own frame.
    engine::Spawn([](quorin::NetworkController& network, decltype(films) out) -> engine::Task<void> {
        *out = co_await network.GetMostSeenMedia(0, 8);
    }(*app.manager().network_controller, films));
    ASSERT_TRUE(RunWithRealTimeUntil(app, [&] { return films->has_value(); }));
    // The outer optional says that the query ended, the inner one that its reply held a list.
    ASSERT_TRUE(films->value().has_value());
    EXPECT_FALSE(films->value()->empty());
}

TEST(EmbeddedService, AGivenServiceIsUsedAsItIsWithoutStartingOne)
{
    TestApp app(TestAppOptions { .start = false, .service = false });
    quorin::AppOptions options;
    options.serviceUrl = "https://quorin.test:8766/wapi/";
    quorin::AppServiceConnection connection(
        options, platform::DataDirectory(app.dataDirectory()), app.engine().mainThreadQueue());
    EXPECT_FALSE(connection.embedded());
    EXPECT_EQ(quorin::QuorinEndPoints::API_URL(), "https://quorin.test:8766/wapi");
    EXPECT_FALSE(
        std::filesystem::exists(app.dataDirectory() / quorin::AppServiceConnection::embeddedFolderName));
}

} // namespace
