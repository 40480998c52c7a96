/*
 * Starts one redis-server child process for the whole test program on the first call of Shared(),
 * waits until it answers PING on its unix socket, and stops it when the static owner is destroyed.
 * A start that throws leaves the shared pointer null and puts the exception's text into Reason(),
 * which Unavailable() returns; its answer therefore means something once Shared() has run.
 */
#include "cluster/RedisServer.h"

#include "service/api/RandomId.h"
#include "service/recognition/RedisConnection.h"

#include <csignal>
#include <memory>
#include <mutex>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace service::testing {

namespace {

std::string& Reason()
{
    static std::string reason;
    return reason;
}

} // namespace

RedisServer* RedisServer::Shared()
{
    static std::once_flag once;
    static std::unique_ptr<RedisServer> server;
    // The exception is caught inside the callable, so the flag counts as done and a failed start
    // is not tried again by later calls.
    std::call_once(once, [] {
        try {
            server.reset(
                new RedisServer(std::filesystem::temp_directory_path() / ("quorin-redis-" + RandomHex(8))));
        } catch (const std::exception& error) {
            Reason() = error.what();
        }
    });
    return server.get();
}

const std::string& RedisServer::Unavailable()
{
    return Reason();
}

RedisServer::RedisServer(std::filesystem::path folder)
    : _folder(std::move(folder))
{
    std::filesystem::create_directories(_folder);
    std::vector<std::string> arguments { "redis-server", "--port", "0", "--unixsocket",
        (_folder / "redis.sock").string(), "--unixsocketperm", "700", "--save", "", "--appendonly", "no",
        "--dir", _folder.string(), "--logfile", (_folder / "redis.log").string() };
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    // The argument list must end in a null pointer. The pointers lead into `arguments`, which must
    // stay unchanged until the spawn.
    argv.push_back(nullptr);
    if (posix_spawnp(&_pid, "redis-server", nullptr, nullptr, argv.data(), environ) != 0) {
        _pid = -1;
        throw std::runtime_error("redis-server is not installed (scripts/install-deps.sh installs it)");
    }
    // 200 attempts with 50 ms between them give the 10 s named below.
    for (int attempt = 0; attempt < 200; ++attempt) {
        try {
            recognition::RedisConnection probe(Url());
            probe.Command({ "PING" });
            return;
        } catch (const recognition::RedisError&) {
            int status = 0;
            // WNOHANG notices a child that has already exited, so a failed start is reported
            // without waiting out the attempts.
            if (waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = -1;
                throw std::runtime_error(
                    "redis-server did not start; see " + (_folder / "redis.log").string());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    throw std::runtime_error("redis-server did not answer within 10 s");
}

RedisServer::~RedisServer()
{
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        int status = 0;
        // Waits for the exit, so the server is gone before its folder is removed.
        waitpid(_pid, &status, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

} // namespace service::testing
