/*
 * Checks the backend that writes analytics events as JSON, one object per line, by reading the
 * file back and parsing it. The clock is passed in and returns the fixture's now, so tests move
 * time by changing that member and can expect exact timestamps and session ids. The user id, user
 * properties and collection switch are state of the backend and affect the events logged after
 * they are set. A later backend on the same directory adds to the same file.
 */
#include "platform/AnalyticsJsonLines.h"

#include "support/ScopedLogRecorder.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace std::chrono_literals;
using platform::AnalyticsDependencyStatus;
using platform::AnalyticsJsonLines;

namespace {

// Parses each line by itself, so an event spread over several lines would make parse throw and
// fail the test. A missing file gives an empty result.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class AnalyticsJsonLinesTest : public ::testing::Test {
protected:
    // The clock reads now at each call rather than copying it, so changing now also affects a
    // backend that already exists. The backend must not outlive the fixture.
    AnalyticsJsonLines MakeBackend()
    {
        return AnalyticsJsonLines(platform::DataDirectory(folder.path() / "data"), [this] { return now; });
    }
    std::filesystem::path FilePath() const { return folder.path() / "data" / AnalyticsJsonLines::fileName; }

    testing_support::TempFolder folder;
    // 2024-05-01 10:00:00 UTC.
    std::chrono::system_clock::time_point now { std::chrono::sys_days { std::chrono::year { 2024 } / 5 / 1 }
        + 10h };
};

TEST_F(AnalyticsJsonLinesTest, AppendsOneLinePerEventAcrossRuns)
{
    {
        auto backend = MakeBackend();
        backend.LogEvent("event", "event_name", "ACTION_INIT");
        // Moves the clock by one and a half seconds, which the second line must show as
        // 10:00:01.500.
        now += 1500ms;
        backend.LogEvent("page", "page_name", "ACTION_PAGE_DISCOVER");
    }
    {
        // A new backend on the same folder stands for the next run; it must append and not
        // truncate.
        auto nextRun = MakeBackend();
        nextRun.LogEvent("event", "event_name", "ACTION_EXIT_APP");
    }

    const auto lines = ReadLines(FilePath());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["time"], "2024-05-01T10:00:00.000Z");
    EXPECT_EQ(lines[0]["name"], "event");
    EXPECT_EQ(lines[0]["parameters"], (nlohmann::json { { "event_name", "ACTION_INIT" } }));
    EXPECT_EQ(lines[1]["time"], "2024-05-01T10:00:01.500Z");
    EXPECT_EQ(lines[1]["name"], "page");
    EXPECT_EQ(lines[1]["parameters"], (nlohmann::json { { "page_name", "ACTION_PAGE_DISCOVER" } }));
    EXPECT_EQ(lines[2]["parameters"]["event_name"], "ACTION_EXIT_APP");
}

TEST_F(AnalyticsJsonLinesTest, EventsCarryTheUserSettingsMadeBeforeThem)
{
    auto backend = MakeBackend();
    backend.LogEvent("event", "event_name", "BEFORE");
    backend.SetUserId("user");
    backend.SetUserProperty(platform::AnalyticsBackend::signUpMethodProperty, "Google");
    backend.LogEvent("event", "event_name", "AFTER");

    const auto lines = ReadLines(FilePath());
    ASSERT_EQ(lines.size(), 2u);
    // Settings that were never made are left out of the object altogether, not written as null,
    // and later settings do not alter lines already written.
    EXPECT_FALSE(lines[0].contains("user_id"));
    EXPECT_FALSE(lines[0].contains("user_properties"));
    EXPECT_EQ(lines[1]["user_id"], "user");
    EXPECT_EQ(lines[1]["user_properties"], (nlohmann::json { { "sign_up_method", "Google" } }));
}

TEST_F(AnalyticsJsonLinesTest, NothingIsWrittenWhileCollectionIsOff)
{
    auto backend = MakeBackend();
    backend.SetCollectionEnabled(false);
    backend.LogEvent("event", "event_name", "HIDDEN");
    // Turning collection on again must not bring back the event logged meanwhile: it was dropped,
    // not queued.
    backend.SetCollectionEnabled(true);
    backend.LogEvent("event", "event_name", "SHOWN");

    const auto lines = ReadLines(FilePath());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["parameters"]["event_name"], "SHOWN");
}

TEST_F(AnalyticsJsonLinesTest, ASessionEndsAfterTheTimeOutWithoutEvents)
{
    auto backend = MakeBackend();
    backend.SetSessionTimeout(30min);
    // A session is identified by the time of its first event in whole seconds since 1970.
    const std::int64_t firstSession
        = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    backend.LogEvent("event", "event_name", "A");
    now += 30min; // exactly the time-out: still the same session
    backend.LogEvent("event", "event_name", "B");
    // This gap is 1801 seconds, one more than the time-out, so a new session begins. It starts
    // 1800 + 1801 = 3601 seconds after the first, which is the id expected below.
    now += 30min + 1s;
    backend.LogEvent("event", "event_name", "C");

    const auto lines = ReadLines(FilePath());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["session_id"], firstSession);
    EXPECT_EQ(lines[1]["session_id"], firstSession);
    EXPECT_EQ(lines[2]["session_id"], firstSession + 3600 + 1);
}

TEST_F(AnalyticsJsonLinesTest, TextsThatAreNotUtf8StillMakeALine)
{
    auto backend = MakeBackend();
    // The byte ff cannot occur in UTF-8. It is replaced by U+FFFD, whose bytes are EF BF BD, so
    // the rest of the text is kept and the line stays valid JSON.
    backend.LogEvent("event", "event_name", "bad \xff byte");

    const auto lines = ReadLines(FilePath());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["parameters"]["event_name"], "bad \xEF\xBF\xBD byte");
}

TEST_F(AnalyticsJsonLinesTest, DependencyCheckCreatesTheFolderOrSaysItCannotWrite)
{
    auto backend = MakeBackend();
    // The check creates the folder itself, before an event has been logged.
    EXPECT_EQ(backend.CheckAndFixDependencies(), AnalyticsDependencyStatus::Available);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "data"));

    // A plain file in the place of the parent folder makes creating data below it impossible,
    // whatever rights the user has.
    testing_support::WriteFile(folder.path() / "plain-file", "not a folder");
    testing_support::ScopedLogRecorder log;
    AnalyticsJsonLines blocked(platform::DataDirectory(folder.path() / "plain-file" / "data"));
    EXPECT_EQ(blocked.CheckAndFixDependencies(), AnalyticsDependencyStatus::UnavailablePermission);
    // Logging without a writable file must not throw; the loss is reported in the log instead.
    blocked.LogEvent("event", "event_name", "LOST");
    blocked.LogEvent("event", "event_name", "LOST AGAIN");
    EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Error, "events are being lost"));
}

} // namespace
