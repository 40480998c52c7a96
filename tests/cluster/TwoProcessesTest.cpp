#include "cluster/SharedEngines.h"
#include "service/api/Service.h"
#include "service/demo/Soundtrack.h"
#include "service/recognition/Wav.h"
#include "service/store/Database.h"
#include "service/support/ServiceFixture.h"

#include <nlohmann/json.hpp>

namespace service::testing {
namespace {

using nlohmann::json;

// Two service processes on one PostgreSQL database and one Redis, as behind a balancer: each
// request of a listening app may reach either. The first "process" is dropped in the middle of
// a job, as a killed one would be, with nothing of it written anywhere but the shared engines.
class TwoProcesses : public SharedEngines {
protected:
    void SetUp() override
    {
        SharedEngines::SetUp();
        if (IsSkipped())
            return;
        first = Start("first");
        second = Start("second");
    }

    std::unique_ptr<Service> Start(const std::string& name)
    {
        ServiceConfig config;
        config.databasePath = database;
        config.jobsUrl = jobs;
        config.dataDirectory = (directory.Path() / name).string();
        config.demo = true;
        config.demoSeed = 7;
        config.demoSoundtrackSeconds = 30;
        config.passwordHashIterations = 1000;
        config.clock = [this] { return now; };
        config.log = [](std::string_view) {};
        return std::make_unique<Service>(config);
    }

    static Response Call(Service& service, const std::string& method, const std::string& target,
        const std::string& body = "", const std::string& session = "")
    {
        Request request;
        request.method = method;
        request.SetTarget("/wapi/" + target);
        request.body = body;
        request.clientAddress = "198.51.100.7";
        request.headers.Set("Host", "127.0.0.1:8766");
        if (!body.empty())
            request.headers.Set("Content-Type", "application/json");
        if (!session.empty())
            request.headers.Set("recognition_session", session);
        return service.Handle(request);
    }

    static Response Chunk(Service& service, const std::string& session, const std::string& job, int order,
        const std::string& media, double from)
    {
        constexpr int rate = 44100;
        const auto wav = recognition::EncodeWav(
            demo::Soundtrack(demo::SoundtrackSeed(media)).Render(from, 3.0, rate), rate);
        Request request;
        request.method = "POST";
        request.SetTarget(
            "/wapi/recognition_jobs/" + job + "/recognition_chunks?chunk_order=" + std::to_string(order));
        request.clientAddress = "198.51.100.7";
        request.headers.Set("Host", "127.0.0.1:8766");
        request.headers.Set("recognition_session", session);
        request.files.push_back(
            FilePart { "audio_chunk", "chunk.wav", "audio/wav", std::string(wav.begin(), wav.end()) });
        return service.Handle(request);
    }

    TempDirectory directory;
    double now { fixtureStartTime };
    std::unique_ptr<Service> first;
    std::unique_ptr<Service> second;
};

TEST_F(TwoProcesses, AJobSpreadOverBothSurvivesTheLossOfOne)
{
    const auto key = Call(*first, "POST", "user_keys", json { { "device_id", "phone" } }.dump());
    ASSERT_EQ(key.status, 200) << key.body;
    const auto opened = Call(*first, "POST", "recognition_sessions",
        json { { "locale", "es_ES" }, { "user_key", json::parse(key.body).at("guid") },
            { "app_version", "6.33" } }
            .dump());
    ASSERT_EQ(opened.status, 200) << opened.body;
    const std::string session = json::parse(opened.body).at("guid");
    const std::string media = Database::Open(database, 1)->Domains().catalogue.Soundtracks().at(0).mediaGuid;

    const auto created = Call(*second, "POST", "recognition_jobs", "", session);
    ASSERT_EQ(created.status, 200) << created.body;
    const std::string job = json::parse(created.body).at("guid");
    ASSERT_EQ(Chunk(*first, session, job, 0, media, 5.0).status, 200);
    now += 3;
    ASSERT_EQ(Chunk(*second, session, job, 1, media, 8.0).status, 200);
    now += 3;
    const json profile { { "allow_comms", false }, { "birthday", "1985-07-23" }, { "country_code", 724 },
        { "email", "ana@example.org" }, { "gender", "W" },
        { "hpassword", "5baa61e4c9b93f3f0682250b6cf8331b7ee68fd8" }, { "name", "Ana" },
        { "surname", "Puig" } };
    ASSERT_EQ(Call(*first, "POST", "user_profiles", profile.dump(), session).status, 201);
    const auto login = Call(*first, "POST", "user_profiles/by_email/ana@example.org/actions/authenticate",
        json { { "hpassword", "5baa61e4c9b93f3f0682250b6cf8331b7ee68fd8" } }.dump(), session);
    ASSERT_EQ(login.status, 200) << login.body;
    const std::string profileGuid = json::parse(login.body).at("guid");

    first.reset(); // killed: whatever it held only in memory is gone
    ASSERT_EQ(Chunk(*second, session, job, 2, media, 11.0).status, 200);
    const auto status = Call(*second, "GET", "recognition_jobs/" + job, "", session);
    ASSERT_EQ(status.status, 200) << status.body;
    EXPECT_EQ(json::parse(status.body).at("status"), 11);
    const auto results
        = json::parse(Call(*second, "GET", "recognition_jobs/" + job + "/results", "", session).body);
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.at(0).at("media_guid"), media);
    EXPECT_NEAR(results.at(0).at("time").get<double>(), 14.0, 0.3);
    // The account made and logged in through the lost process is there, and still logged in.
    EXPECT_EQ(Call(*second, "GET", "user_profiles/" + profileGuid, "", session).status, 200);

    // A process started afresh takes the job too, and refuses it to another session.
    first = Start("third");
    EXPECT_EQ(json::parse(Call(*first, "GET", "recognition_jobs/" + job, "", session).body).at("status"), 11);
    const auto otherKey = Call(*first, "POST", "user_keys", json { { "device_id", "other" } }.dump());
    const auto other = Call(*first, "POST", "recognition_sessions",
        json { { "locale", "es_ES" }, { "user_key", json::parse(otherKey.body).at("guid") },
            { "app_version", "6.33" } }
            .dump());
    EXPECT_EQ(
        Call(*first, "GET", "recognition_jobs/" + job, "", json::parse(other.body).at("guid")).status, 403);
}

} // namespace
} // namespace service::testing
