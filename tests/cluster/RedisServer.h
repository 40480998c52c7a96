#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace service::testing {

// A throw-away Redis server shared by the tests of one program: its own unix
// socket in a temporary folder, no TCP port, nothing saved, stopped when the
// program ends. It starts on first use; tests keep apart by their job ids.
class RedisServer {
public:
    // The program's server, or nullptr when redis-server is not installed
    // (then `Unavailable()` says why, for the skip message).
    static RedisServer* Shared();
    static const std::string& Unavailable();

    std::string Url() const { return "unix:" + (_folder / "redis.sock").string(); }

    ~RedisServer();

private:
    explicit RedisServer(std::filesystem::path folder);

    std::filesystem::path _folder;
    pid_t _pid { -1 };
};

} // namespace service::testing
