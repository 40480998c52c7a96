/*
 * Starts two real service programs on one PostgreSQL database and one Redis, spreads the chunks of
 * a recognition job over both, kills one with SIGKILL and expects the other to finish the job.
 * ServiceProcess spawns a program and blocks until it has printed its port; the test then talks to
 * both over HTTP. SharedEngines supplies the database URL and the Redis URL that the two programs
 * share, while each has a data folder of its own.
 */
#include "cluster/SharedEngines.h"
#include "service/demo/Soundtrack.h"
#include "service/recognition/Wav.h"
#include "service/store/Database.h"
#include "service/support/ServiceFixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace service::testing {
namespace {

using nlohmann::json;

// One `quorin-service` program of the build, on loopback with a port of its own choosing, read
// from the line it writes once it serves.
class ServiceProcess {
public:
    // Returns once the program serves, with `port` set. It throws when the program cannot be
    // spawned or closes its error output before the serving line, and then includes what was
    // printed so far.
    ServiceProcess(const std::string& database, const std::string& jobs, const std::filesystem::path& data)
    {
        int err[2];
        if (pipe(err) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        // The child keeps just the write end, now its standard error.
        posix_spawn_file_actions_addclose(&actions, err[0]);
        std::vector<std::string> arguments { QUORIN_SERVICE_BINARY, "--db", database, "--redis", jobs,
            "--listen", "127.0.0.1:0", "--data-dir", data.string(), "--demo", "--demo-seed", "7",
            "--soundtrack-seconds", "30" };
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to give up its copy of the write end; otherwise fgets would never see the
        // end of the stream if the child died early.
        close(err[1]);
        if (spawned != 0) {
            close(err[0]);
            throw std::runtime_error(std::string("cannot start ") + QUORIN_SERVICE_BINARY);
        }
        // From here the stream owns the descriptor, and fclose closes both.
        _err = fdopen(err[0], "r");
        const std::string serving = "quorin-service: serving http://127.0.0.1:";
        char line[4096];
        while (std::fgets(line, sizeof line, _err)) {
            const std::string text = line;
            _log += text;
            // Matches the prefix at the start of the line. What follows it is the port, so a line
            // ending in ":40123" gives 40123; stoi stops at the newline.
            if (text.rfind(serving, 0) == 0) {
                port = std::stoi(text.substr(serving.size()));
                // Nothing reads the rest: the process must never block writing to a full pipe.
                std::fclose(_err);
                _err = nullptr;
                return;
            }
        }
        throw std::runtime_error("quorin-service stopped before serving:\n" + _log);
    }
    ~ServiceProcess()
    {
        Kill(SIGTERM);
        if (_err)
            std::fclose(_err);
    }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // Sends the signal and waits for the exit, so the process is gone when this returns. A second
    // call does nothing, which lets the destructor run after a test has killed the program itself.
    // The guard also matters because kill() with pid -1 would signal every process the user may
    // signal.
    void Kill(int signal)
    {
        if (_pid <= 0)
            return;
        kill(_pid, signal);
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
    }

    int port { 0 };

private:
    pid_t _pid { -1 };
    FILE* _err { nullptr };
    std::string _log;
};

class ServiceProcesses : public SharedEngines {
protected:
    // Three seconds of the medium's demo soundtrack from `from` on, as WAV bytes in a string, the
    // form the multipart upload takes.
    static std::string Chunk(const std::string& media, double from)
    {
        constexpr int rate = 44100;
        const auto wav = recognition::EncodeWav(
            demo::Soundtrack(demo::SoundtrackSeed(media)).Render(from, 3.0, rate), rate);
        return { wav.begin(), wav.end() };
    }

    TempDirectory directory;
};

TEST_F(ServiceProcesses, AJobSentToTwoProgramsIsRecognisedByTheOneLeftAfterTheOtherIsKilled)
{
    // Held by pointer so the test can destroy it midway, while `second` lives to the end.
    auto first = std::make_unique<ServiceProcess>(database, jobs, directory.Path() / "first");
    ServiceProcess second(database, jobs, directory.Path() / "second");
    httplib::Client one("127.0.0.1", first->port);
    httplib::Client two("127.0.0.1", second.port);

    // The key is made through one program and the session opened with it through the other, so
    // both must already read the same database.
    const auto key
        = one.Post("/wapi/user_keys", json { { "device_id", "phone" } }.dump(), "application/json");
    ASSERT_TRUE(key && key->status == 200);
    const auto opened = two.Post("/wapi/recognition_sessions",
        json { { "locale", "es_ES" }, { "user_key", json::parse(key->body).at("guid") },
            { "app_version", "6.33" } }
            .dump(),
        "application/json");
    ASSERT_TRUE(opened && opened->status == 200);
    const httplib::Headers session { { "recognition_session", json::parse(opened->body).at("guid") } };
    // Read straight from the database, so the test needs no fixed guid of the demo catalogue.
    const std::string media = Database::Open(database, 1)->Domains().catalogue.Soundtracks().at(0).mediaGuid;

    const auto created = one.Post("/wapi/recognition_jobs", session, "", "application/json");
    ASSERT_TRUE(created && created->status == 200);
    const std::string jobPath
        = "/wapi/recognition_jobs/" + json::parse(created->body).at("guid").get<std::string>();
    // Returns the HTTP status, or -1 when no response came, so a broken connection fails the
    // comparison instead of dereferencing an empty result.
    auto send = [&](httplib::Client& client, int order, double from) {
        const httplib::MultipartFormDataItems items { { "audio_chunk", Chunk(media, from), "chunk.wav",
            "audio/wav" } };
        const auto sent = client.Post(
            (jobPath + "/recognition_chunks?chunk_order=" + std::to_string(order)).c_str(), session, items);
        return sent ? sent->status : -1;
    };
    // The chunks join up without a gap: 5 to 8 s, 8 to 11 s and, after the kill, 11 to 14 s.
    ASSERT_EQ(send(two, 0, 5.0), 200);
    ASSERT_EQ(send(one, 1, 8.0), 200);
    first->Kill(SIGKILL); // no chance to hand anything over
    first.reset();
    ASSERT_EQ(send(two, 2, 11.0), 200);
    const auto lastChunk = std::chrono::steady_clock::now();

    const auto status = two.Get(jobPath.c_str(), session);
    ASSERT_TRUE(status && status->status == 200);
    EXPECT_EQ(json::parse(status->body).at("status"), 11) << status->body;
    const auto results = two.Get((jobPath + "/results").c_str(), session);
    ASSERT_TRUE(results && results->status == 200);
    const auto best = json::parse(results->body).at(0);
    EXPECT_EQ(best.at("media_guid"), media);
    // The end of the last chunk, 14 s into the media, moved on by the real time since it came.
    const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - lastChunk).count();
    // 0.3 s of tolerance around 14 s. The upper bound grows by `since`, measured after the reply,
    // so a slow machine does not fail the test.
    EXPECT_GT(best.at("time").get<double>(), 13.7);
    EXPECT_LT(best.at("time").get<double>(), 14.3 + since);
}

} // namespace
} // namespace service::testing
