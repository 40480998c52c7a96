#pragma once

#include <filesystem>
#include <string>

namespace service::testing {

// A throw-away PostgreSQL server shared by the tests of one program: initdb into
// a temporary folder, a unix socket in that folder and no TCP port, durability
// switched off (nothing here outlives the program), stopped when the program
// ends. It starts on first use; each test takes a fresh database of its own.
class PostgresServer {
public:
    // The program's server, or nullptr when PostgreSQL's server programs are not
    // installed (then `Unavailable()` says why, for the skip message).
    static PostgresServer* Shared();
    static const std::string& Unavailable();

    // Creates an empty database (or a copy of `templateDatabase`) and returns its URL.
    std::string NewDatabase(const std::string& templateDatabase = "");
    std::string Url(const std::string& database) const;
    static std::string DatabaseOf(const std::string& url);

    ~PostgresServer();

private:
    PostgresServer(std::filesystem::path binaries, std::filesystem::path folder);
    void Run(const std::string& command) const;

    std::filesystem::path _binaries;
    std::filesystem::path _folder;
    int _databases { 0 };
};

} // namespace service::testing
