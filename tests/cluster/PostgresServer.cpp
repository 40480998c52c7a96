/*
 * Runs a throwaway PostgreSQL server for the tests and hands out fresh databases on it as
 * connection URLs. The first call to Shared finds the binaries, creates a cluster in a new
 * temporary folder and starts it on a Unix socket there; later calls return the same server. If
 * that fails, Shared returns null and Unavailable gives the reason, so Shared has to be called
 * first. The destructor stops the server and deletes the folder with every database in it.
 */
#include "cluster/PostgresServer.h"

#include "service/api/RandomId.h"
#include "service/store/PostgresConnection.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unistd.h>

namespace service::testing {

namespace {

// The server's -p option and Url must agree on this number. Servers running side by side can share
// it, since each has its socket in its own folder.
constexpr int socketPort = 5432; // only names the socket file: no TCP port is opened

// One shell word, whatever it holds.
std::string Quoted(const std::string& text)
{
    // Single quotes cannot be escaped inside single quotes, so each one closes the word, adds an
    // escaped quote and reopens it: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The newest server installed under Debian's layout, or QUORIN_PG_BIN.
std::filesystem::path FindBinaries()
{
    if (const char* given = std::getenv("QUORIN_PG_BIN"))
        return given;
    std::filesystem::path best;
    // With an error code, a missing directory gives an empty loop instead of an exception, and the
    // empty result tells Shared that nothing is installed.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
        const auto bin = entry.path() / "bin";
        if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "pg_ctl")
            && (best.empty() || entry.path().filename().string() > best.parent_path().filename().string()))
            best = bin;
    }
    return best;
}

std::string& Reason()
{
    static std::string reason;
    return reason;
}

} // namespace

PostgresServer* PostgresServer::Shared()
{
    static std::once_flag once;
    static std::unique_ptr<PostgresServer> server;
    // The constructor's exception is kept as text and not passed on: call_once would otherwise
    // count the attempt as not made, and the next caller would start all over.
    std::call_once(once, [] {
        const auto binaries = FindBinaries();
        if (binaries.empty()) {
            Reason() = "PostgreSQL's server is not installed (scripts/install-deps.sh installs it; "
                       "or set QUORIN_PG_BIN to the folder of initdb and pg_ctl)";
            return;
        }
        const auto folder = std::filesystem::temp_directory_path() / ("quorin-pg-" + RandomHex(8));
        try {
            server.reset(new PostgresServer(binaries, folder));
        } catch (const std::exception& error) {
            Reason() = error.what();
        }
    });
    return server.get();
}

// Empty as long as no start has failed, which includes the time before Shared was first called.
const std::string& PostgresServer::Unavailable()
{
    return Reason();
}

// The order matters: the folder must exist and belong to the right user before initdb fills it,
// and the server needs the finished cluster. If a step throws, the destructor does not run, so the
// folder stays with the logs that the error message points to.
PostgresServer::PostgresServer(std::filesystem::path binaries, std::filesystem::path folder)
    : _binaries(std::move(binaries))
    , _folder(std::move(folder))
{
    std::filesystem::create_directories(_folder);
    // The server refuses to run as root; the tests then hand it to Debian's postgres user.
    if (geteuid() == 0 && std::system(("chown postgres " + Quoted(_folder.string())).c_str()) != 0)
        throw std::runtime_error("cannot hand " + _folder.string() + " to the postgres user");
    Run(Quoted((_binaries / "initdb").string()) + " -D " + Quoted((_folder / "data").string())
        + " -U quorin -A trust -E UTF8 --locale=C --no-sync --no-instructions > "
        + Quoted((_folder / "initdb.log").string()) + " 2>&1");
    // -w waits up to 60 seconds for the server to accept connections, so a finished constructor
    // means it can be used. Turning off fsync and its companions gives up crash recovery for
    // speed, which suits data that is deleted afterwards.
    Run(Quoted((_binaries / "pg_ctl").string()) + " -D " + Quoted((_folder / "data").string()) + " -l "
        + Quoted((_folder / "server.log").string()) + " -w -t 60 -o \"-k " + _folder.string()
        + " -c listen_addresses='' -p " + std::to_string(socketPort)
        + " -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200\" start"
        + " > /dev/null");
}

PostgresServer::~PostgresServer()
{
    try {
        // An immediate stop skips the orderly shutdown work, as the files are about to be removed.
        Run(Quoted((_binaries / "pg_ctl").string()) + " -D " + Quoted((_folder / "data").string())
            + " -m immediate -w stop > /dev/null 2>&1");
    } catch (const std::exception&) {
        // The folder goes anyway; a server that did not stop dies with its files.
    }
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

// As root, the whole command is quoted once more for a shell of the postgres user, so its
// redirections also run as that user and the log files belong to it.
void PostgresServer::Run(const std::string& command) const
{
    const std::string full = geteuid() == 0 ? "runuser -u postgres -- sh -c " + Quoted(command) : command;
    if (std::system(full.c_str()) != 0)
        throw std::runtime_error(
            "PostgreSQL for the tests: `" + command + "` failed; see " + _folder.string());
}

// The host is given as a folder in the query, which the client library takes as the place of the
// Unix socket.
std::string PostgresServer::Url(const std::string& database) const
{
    return "postgresql:///" + database + "?host=" + _folder.string() + "&port=" + std::to_string(socketPort)
        + "&user=quorin";
}

std::string PostgresServer::DatabaseOf(const std::string& url)
{
    const auto start = std::string("postgresql:///").size();
    return url.substr(start, url.find('?') - start);
}

std::string PostgresServer::NewDatabase(const std::string& templateDatabase)
{
    // Guards the counter across threads and lets one database be created at a time.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    const std::string name = "test_" + std::to_string(getpid()) + "_" + std::to_string(++_databases);
    // Connects to the postgres database because PostgreSQL refuses to copy a template that has
    // other sessions open; callers must have closed theirs too.
    PostgresConnection admin(Url("postgres"));
    // Names are ours (letters, digits, underscores), never outside input.
    admin.ExecuteScript(
        ("CREATE DATABASE " + name + (templateDatabase.empty() ? "" : " TEMPLATE " + templateDatabase))
            .c_str());
    return Url(name);
}

} // namespace service::testing
