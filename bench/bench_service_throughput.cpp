// Requests per second for a timeline page under concurrent load, next to the
// same HTTP server answering a constant body: the difference is what the
// service's own logic (session check, SQLite page, JSON) costs per request.
//
//   build/bin/bench_service_throughput
//
// BM_TimelineCostRatio reports timeline_vs_constant = timeline rate / constant rate.

#include "service/api/HttpServer.h"
#include "service/api/RandomId.h"
#include "service/api/Service.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Starts two HTTP servers in one process, one backed by the demo service and one returning a
// prebuilt JSON array, and times GET requests against both. The servers live in one shared object
// that is built on first use, logs in over HTTP and keeps the session and page path for the
// benchmarks. Two benchmarks load one server at a time from eight threads; the third alternates
// fixed rounds between them and reports the ratio. Login needs the timeline server already
// listening, so it comes last in the set-up.
struct LoadConfig {
    int clientThreads { 8 };
    int serverWorkers { 8 };
    // Sizes both the array in ConstantBody and the page_size in the timeline path; the two bodies
    // stay comparable because they share it.
    int timelinePageSize { 20 };
    int requestsPerRatioRound { 4000 };
};

constexpr LoadConfig load {};

class Servers {
public:
    // The random suffix gives this run its own folder, so it starts from a new database and cannot
    // collide with another run.
    Servers()
        : _directory(std::filesystem::temp_directory_path() / ("quorin-bench-" + service::RandomHex(6)))
    {
        service::ServiceConfig config;
        config.databasePath = (_directory / "service.db").string();
        config.dataDirectory = (_directory / "data").string();
        config.demo = true;
        config.demoSoundtrackSeconds = 0; // the index plays no part in a timeline page
        config.log = [](std::string_view) {};
        _service = std::make_unique<service::Service>(config);

        service::HttpServerConfig http;
        // Port 0 lets the system pick a free port, so the real number has to be read through
        // Port() after Start().
        http.port = 0;
        http.workerThreads = load.serverWorkers;
        _timelineServer = std::make_unique<service::HttpServer>(*_service, http);
        _timelineServer->Start();

        // ConstantBody() runs once, when the lambda is created; no JSON is built while requests
        // are being timed.
        _constantServer = std::make_unique<service::HttpServer>(
            [body = ConstantBody()](const service::Request&) { return service::Response::Json(200, body); },
            http);
        _constantServer->Start();
        PrepareSession();
    }

    ~Servers()
    {
        // The timeline server holds a reference to the service, so it goes first. The folder goes
        // last, once the service that keeps its database there is gone, and the error code keeps
        // the removal from throwing out of a destructor.
        _timelineServer.reset();
        _constantServer.reset();
        _service.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_directory, ignored);
    }

    int TimelinePort() const { return _timelineServer->Port(); }
    int ConstantPort() const { return _constantServer->Port(); }
    const std::string& TimelinePath() const { return _timelinePath; }
    httplib::Headers Headers() const { return { { "recognition_session", _session } }; }

private:
    // A body the size of a timeline page, so both servers move the same bytes.
    static std::string ConstantBody()
    {
        auto page = nlohmann::ordered_json::array();
        for (int i = 0; i < load.timelinePageSize; ++i)
            page.push_back({ { "media_guid", std::string(32, 'a') }, { "outstanding", 0 },
                { "product_guid", std::string(32, 'b') }, { "similarity", 1 }, { "time", 12.5 * i } });
        return page.dump();
    }

    // A chain in which each reply feeds the next request: the device gets a user key, the key
    // opens a session, the session lists one film, and the film's guid completes the timeline
    // path.
    void PrepareSession()
    {
        httplib::Client client("127.0.0.1", TimelinePort());
        const auto key = client.Post("/wapi/user_keys", R"({"device_id":"bench"})", "application/json");
        const std::string userKey = nlohmann::json::parse(key->body).at("guid");
        const auto session = client.Post("/wapi/recognition_sessions",
            nlohmann::ordered_json {
                { "locale", "es_ES" }, { "user_key", userKey }, { "app_version", "6.33" } }
                .dump(),
            "application/json");
        _session = nlohmann::json::parse(session->body).at("guid");
        // Headers() reads _session, so this request has to follow the assignment above.
        const auto films
            = client.Get("/wapi/media/findByMostViewed?media_type=0&page=0&page_size=1", Headers());
        const std::string film = nlohmann::json::parse(films->body).at(0).at("guid");
        _timelinePath = "/wapi/media/" + film
            + "/ptl?page=0&page_size=" + std::to_string(load.timelinePageSize) + "&just_outstanding=0";
    }

    std::filesystem::path _directory;
    std::unique_ptr<service::Service> _service;
    std::unique_ptr<service::HttpServer> _timelineServer;
    std::unique_ptr<service::HttpServer> _constantServer;
    // This and the path are written once during construction and then just read, which is why the
    // client threads share them without a lock.
    std::string _session;
    std::string _timelinePath;
};

// Initialisation of a local static is thread-safe: when eight benchmark threads arrive together,
// one builds the servers and the others wait. They stay up until the process exits.
Servers& SharedServers()
{
    static Servers servers;
    return servers;
}

// A null state means the caller has no benchmark thread to report to, as in RoundSeconds; a failed
// request then passes without a message.
void Hit(httplib::Client& client, const std::string& path, const httplib::Headers& headers,
    benchmark::State* state)
{
    const auto reply = client.Get(path, headers);
    if ((!reply || reply->status != 200) && state)
        state->SkipWithError("request failed");
}

void BM_TimelinePage(benchmark::State& state)
{
    auto& servers = SharedServers();
    httplib::Client client("127.0.0.1", servers.TimelinePort());
    // Keeping the connection open leaves the TCP handshake out of all but the first request, and
    // no-delay stops small packets from being held back.
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    for (auto _ : state)
        Hit(client, servers.TimelinePath(), servers.Headers(), &state);
    state.SetItemsProcessed(state.iterations());
}
// Wall time is needed because much of a request is spent waiting for the server's threads, which
// the client's CPU time would not show.
BENCHMARK(BM_TimelinePage)->Threads(load.clientThreads)->UseRealTime();

void BM_ConstantBody(benchmark::State& state)
{
    auto& servers = SharedServers();
    httplib::Client client("127.0.0.1", servers.ConstantPort());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    // The constant handler ignores path and headers, but sending the same ones makes the server
    // parse the same request.
    for (auto _ : state)
        Hit(client, servers.TimelinePath(), servers.Headers(), &state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConstantBody)->Threads(load.clientThreads)->UseRealTime();

// Seconds for one round of requests against one server, all client threads at
// once, each on its own kept-alive connection.
double RoundSeconds(std::vector<std::unique_ptr<httplib::Client>>& clients, const std::string& path,
    const httplib::Headers& headers)
{
    // Shared by the threads as a ticket counter. fetch_sub returns the value before subtracting,
    // so tickets 4000 down to 1 each send a request; the eight threads then draw 0 to -7 and stop.
    // Faster clients simply take more tickets.
    std::atomic<int> left { load.requestsPerRatioRound };
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (auto& client : clients) {
        // The pointer is copied because the loop variable moves on to the next client while this
        // thread is running.
        threads.emplace_back([&, c = client.get()] {
            while (left.fetch_sub(1) > 0)
                Hit(*c, path, headers, nullptr);
        });
    }
    // Joining before the clock is read counts the slowest request, and keeps the captured locals
    // alive until no thread uses them.
    for (auto& thread : threads)
        thread.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<std::unique_ptr<httplib::Client>> Clients(int port)
{
    std::vector<std::unique_ptr<httplib::Client>> clients;
    for (int t = 0; t < load.clientThreads; ++t) {
        clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", port));
        clients.back()->set_keep_alive(true);
        clients.back()->set_tcp_nodelay(true);
    }
    return clients;
}

// The two servers take turns round by round, so a change in the machine's load
// touches both alike.
void BM_TimelineCostRatio(benchmark::State& state)
{
    auto& servers = SharedServers();
    // Made outside the timed loop so that connections carry over from one round to the next.
    auto timelineClients = Clients(servers.TimelinePort());
    auto constantClients = Clients(servers.ConstantPort());
    double timelineSeconds = 0;
    double constantSeconds = 0;
    for (auto _ : state) {
        timelineSeconds += RoundSeconds(timelineClients, servers.TimelinePath(), servers.Headers());
        constantSeconds += RoundSeconds(constantClients, servers.TimelinePath(), servers.Headers());
    }
    const double requests = static_cast<double>(state.iterations()) * load.requestsPerRatioRound;
    state.counters["timeline_rps"] = requests / timelineSeconds;
    state.counters["constant_rps"] = requests / constantSeconds;
    // Both servers answered the same number of requests, so the rate ratio is the inverse ratio of
    // times: 2 s constant against 4 s timeline gives 0.5.
    state.counters["timeline_vs_constant"] = constantSeconds / timelineSeconds;
}
// Five iterations of 4000 requests make 20 000 per server.
BENCHMARK(BM_TimelineCostRatio)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
