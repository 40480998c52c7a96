/*
 * Checks the figures the service reports about itself, both as JSON and as an HTML page. One test
 * creates sessions and jobs and then moves the clock, watching each count fall as its own time
 * window passes. The other provokes two server errors and then searches both outputs for private
 * values that must not appear.
 */
#include "service/store/SqliteConnection.h"
#include "service/support/ServiceFixture.h"

namespace service::testing {
namespace {

constexpr double demoSoundtrackSeconds = 6.0;
constexpr int demoMedia = 19; // 4 films, 2 series, 13 episodes
// The 4 films and 13 episodes; the 2 series have no soundtrack of their own to fingerprint.
constexpr int demoPlayableMedia = 17;

class Status : public ServiceFixture {
protected:
    double SoundtrackSeconds() const override { return demoSoundtrackSeconds; }

    nlohmann::json Read()
    {
        const auto reply = Call("GET", "/wapi/status");
        EXPECT_EQ(reply.status, 200);
        return Json(reply);
    }

    // The job is only opened and receives no audio, which is enough for it to count as a
    // recognition and as in flight.
    std::string NewJob(const std::string& session)
    {
        return Json(Call("POST", "/wapi/recognition_jobs", "", session))["guid"].get<std::string>();
    }
};

TEST_F(Status, CountsTheCatalogueSessionsAndRecognitions)
{
    auto status = Read();
    EXPECT_EQ(status["media"], demoMedia);
    EXPECT_EQ(status["fingerprinted_media"], demoPlayableMedia);
    // 17 × 6 / 3600 is about 0.0283 hours. The tolerance leaves room for a figure rounded to two
    // decimals, here 0.03.
    EXPECT_NEAR(
        status["fingerprinted_hours"].get<double>(), demoPlayableMedia * demoSoundtrackSeconds / 3600, 0.006);
    EXPECT_EQ(status["sessions"], 0);
    EXPECT_EQ(status["jobs_in_flight"], 0);
    EXPECT_EQ(status["recognitions_per_minute"], 0);
    EXPECT_EQ(status["last_errors"], nlohmann::json::array());

    const std::string first = NewSession();
    NewSession("en_US", "10.0.0.2");
    NewJob(first);
    now += 30;
    NewJob(first);
    status = Read();
    EXPECT_EQ(status["sessions"], 2);
    EXPECT_EQ(status["sessions_used_last_hour"], 2);
    EXPECT_EQ(status["jobs_in_flight"], 2);
    EXPECT_EQ(status["recognitions_per_minute"], 2);
    // A lower bound, because every call made through the helpers counts, including the status
    // reads themselves.
    EXPECT_GE(status["requests_per_minute"].get<int>(), 6);

    // The first job leaves the minute's window before the second.
    now += 31;
    // The jobs are now 61 and 31 seconds old, so one is left in the window; 30 seconds later the
    // second is 61 seconds old and gone too.
    EXPECT_EQ(Read()["recognitions_per_minute"], 1);
    now += 30;
    EXPECT_EQ(Read()["recognitions_per_minute"], 0);

    now += 2 * 3600;
    status = Read();
    // Two hours without use empties the last-hour figure, while the sessions themselves are still
    // within their lifetime.
    EXPECT_EQ(status["sessions"], 2);
    EXPECT_EQ(status["sessions_used_last_hour"], 0);
    now += BaseConfig().sessionHours * 3600;
    EXPECT_EQ(Read()["sessions"], 0);
    // Uptime follows the same movable clock, so it must exceed the hours just skipped.
    EXPECT_GT(Read()["uptime_seconds"].get<double>(), BaseConfig().sessionHours * 3600);
}

TEST_F(Status, ShowsTheLastErrorsAndNoSecret)
{
    const std::string session = NewSession();
    const std::string userKey = NewUserKey();
    const std::string digest = "5baa61e4c9b93f3f0682250b6cf8331b7ee68fd8";
    CreateAndLogIn(session, "ana@example.org", digest);
    {
        // The inner scope closes this connection before the requests that are meant to fail.
        SqliteConnection connection(BaseConfig().databasePath);
        connection.ExecuteScript("DROP TABLE phrases; DROP TABLE password_resets");
    }
    EXPECT_EQ(Call("GET", "/wapi/random_phrases", "", session).status, 500);
    const std::string token(64, 'b');
    EXPECT_EQ(Call("POST", "/wapi/password_reset/" + token, "password=x&confirmation=x").status, 500);

    const auto status = Read();
    EXPECT_EQ(status["server_errors"], 2);
    ASSERT_EQ(status["last_errors"].size(), 2u);
    // Newest first: the password reset failed second but is listed at index 0.
    EXPECT_EQ(status["last_errors"][0]["route"], "POST /password_reset/{token}");
    EXPECT_EQ(status["last_errors"][1]["route"], "GET /random_phrases");
    EXPECT_NE(status["last_errors"][1]["error"].get<std::string>().find("phrases"), std::string::npos);

    const auto page = Call("GET", "/status");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
    EXPECT_NE(page.body.find("<th>Media in the catalogue</th><td>19</td>"), std::string::npos) << page.body;
    EXPECT_NE(page.body.find("POST /password_reset/{token}"), std::string::npos);
    EXPECT_NE(page.body.find("1 live, 1 used in the last hour"), std::string::npos) << page.body;

    // Both forms are searched for the session, user key, reset token, email, password digest and
    // client address, all of which the requests above really used.
    for (const auto& body : { Call("GET", "/wapi/status").body, page.body }) {
        for (const std::string& secret :
            { session, userKey, token, std::string("ana@example.org"), digest, std::string("127.0.0.1") })
            EXPECT_EQ(body.find(secret), std::string::npos) << secret << " shows in\n" << body;
    }
}

} // namespace
} // namespace service::testing
