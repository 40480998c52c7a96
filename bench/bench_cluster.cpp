// Requests per second of a cluster on this machine's loopback (scripts/run-cluster.sh: PostgreSQL,
// Redis, N service processes, HAProxy) with 1, 2 and 4 processes, as ratios to 1 process: timeline
// pages, and whole recognition jobs (create, 3 chunks, polls until the exact match). Then, on 2
// processes, one is killed in the middle of a load of writes and jobs, and every acknowledged
// write and job is looked for on the survivor.
//
//   build/bin/bench_cluster [--seconds S] [--clients C] [--processes 1,2,4]
//
// Every part shares this machine's cores (and whatever else runs on it): the ratios say how far
// the service spreads over more processes, not what more machines would give.

#include "service/demo/DemoCatalogue.h"
#include "service/demo/Soundtrack.h"
#include "service/recognition/Wav.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Options {
    double seconds { 5.0 };
    int clients { 32 };
    std::vector<int> processes { 1, 2, 4 };
    std::string script { "scripts/run-cluster.sh" };
};

// One run of scripts/run-cluster.sh, read until the balancer is up; stopped with SIGTERM.
class Cluster {
public:
    explicit Cluster(const Options& options, int processes)
    {
        int out[2];
        if (pipe(out) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> arguments { options.script, std::to_string(processes), "--",
            "--soundtrack-seconds", "30", "--max-connections-per-address", "100000" };
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, options.script.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start " + options.script);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        _out = fdopen(out[0], "r");
        char line[4096];
        while (std::fgets(line, sizeof line, _out)) {
            std::istringstream words(line);
            std::string part;
            words >> part;
            if (part == "service") {
                int pid = 0;
                std::string url;
                words >> pid >> url;
                services.emplace_back(pid, url);
            } else if (part == "balancer") {
                words >> balancer;
                return;
            }
        }
        throw std::runtime_error("the cluster did not start (scripts/run-cluster.sh printed no balancer)");
    }
    ~Cluster()
    {
        kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
        std::fclose(_out);
    }

    std::string balancer; // http://127.0.0.1:PORT/wapi
    std::vector<std::pair<int, std::string>> services;

private:
    pid_t _pid { -1 };
    FILE* _out { nullptr };
};

struct Target {
    std::string host;
    int port { 0 };
    std::string base; // "/wapi"
};

Target Parse(const std::string& url)
{
    const auto hostStart = url.find("//") + 2;
    const auto colon = url.find(':', hostStart);
    const auto slash = url.find('/', colon);
    return { url.substr(hostStart, colon - hostStart), std::stoi(url.substr(colon + 1, slash - colon - 1)),
        url.substr(slash) };
}

std::unique_ptr<httplib::Client> Connect(const Target& target)
{
    auto client = std::make_unique<httplib::Client>(target.host, target.port);
    client->set_keep_alive(true);
    client->set_connection_timeout(5);
    client->set_read_timeout(30);
    return client;
}

std::string NewSession(httplib::Client& client, const Target& target, const std::string& device)
{
    const auto key = client.Post(
        (target.base + "/user_keys").c_str(), json { { "device_id", device } }.dump(), "application/json");
    if (!key || key->status != 200)
        throw std::runtime_error("no user key");
    const auto session = client.Post((target.base + "/recognition_sessions").c_str(),
        json { { "locale", "es_ES" }, { "user_key", json::parse(key->body).at("guid") },
            { "app_version", "6.33" } }
            .dump(),
        "application/json");
    if (!session || session->status != 200)
        throw std::runtime_error("no session");
    return json::parse(session->body).at("guid");
}

// Runs `clients` threads for `seconds`, each calling `work` (true: one unit done) in a loop.
double Rate(int clients, double seconds, const std::function<bool(int client, httplib::Client&)>& work,
    const Target& target)
{
    std::atomic<long> done { 0 };
    std::atomic<bool> stop { false };
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            auto client = Connect(target);
            while (!stop)
                if (work(c, *client))
                    ++done;
        });
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& thread : threads)
        thread.join();
    return static_cast<double>(done) / std::chrono::duration<double>(Clock::now() - start).count();
}

struct Material {
    std::string timelineMedia;
    std::string soundtrackMedia;
    std::vector<std::string> chunks; // three WAV files, one after the other
};

Material Prepare()
{
    const auto catalogue = service::demo::BuildDemoCatalogue({ 1, 0, 30.0 });
    Material material;
    material.soundtrackMedia = catalogue.soundtracks.at(0).mediaGuid;
    material.timelineMedia = catalogue.timeline.at(0).mediaGuid;
    const service::demo::Soundtrack track(service::demo::SoundtrackSeed(material.soundtrackMedia));
    for (int i = 0; i < 3; ++i) {
        const auto wav = service::recognition::EncodeWav(track.Render(8.0 + 3.0 * i, 3.0, 44100), 44100);
        material.chunks.emplace_back(wav.begin(), wav.end());
    }
    return material;
}

// One whole recognition: true when the job reached the exact match.
bool Recognise(httplib::Client& client, const Target& target, const std::string& session,
    const Material& material, const std::function<void(const std::string& job, int chunk)>& acknowledged = {})
{
    const httplib::Headers headers { { "recognition_session", session } };
    const auto created
        = client.Post((target.base + "/recognition_jobs").c_str(), headers, "", "application/json");
    if (!created || created->status != 200)
        return false;
    const std::string job = json::parse(created->body).at("guid");
    for (int i = 0; i < 3; ++i) {
        httplib::MultipartFormDataItems items { { "audio_chunk", material.chunks[i], "chunk.wav",
            "audio/wav" } };
        const auto sent = client.Post((target.base + "/recognition_jobs/" + job
                                          + "/recognition_chunks?chunk_order=" + std::to_string(i))
                                          .c_str(),
            headers, items);
        if (!sent || sent->status != 200)
            return false;
        if (acknowledged)
            acknowledged(job, i);
    }
    for (int poll = 0; poll < 20; ++poll) {
        const auto status = client.Get((target.base + "/recognition_jobs/" + job).c_str(), headers);
        if (status && status->status == 200 && json::parse(status->body).at("status") == 11)
            return true;
    }
    return false;
}

void Throughput(const Options& options, const Material& material)
{
    std::map<int, std::pair<double, double>> rates;
    for (int processes : options.processes) {
        Cluster cluster(options, processes);
        const Target target = Parse(cluster.balancer);
        std::vector<std::string> sessions;
        {
            auto client = Connect(target);
            for (int c = 0; c < options.clients; ++c)
                sessions.push_back(NewSession(*client, target, "bench-" + std::to_string(c)));
        }
        const double timeline = Rate(
            options.clients, options.seconds,
            [&](int c, httplib::Client& client) {
                const auto page = client.Get((target.base + "/media/" + material.timelineMedia
                                                 + "/ptl?page=0&page_size=20&just_outstanding=0")
                                                 .c_str(),
                    httplib::Headers { { "recognition_session", sessions[static_cast<std::size_t>(c)] } });
                return page && page->status == 200;
            },
            target);
        const double jobs = Rate(
            options.clients, options.seconds,
            [&](int c, httplib::Client& client) {
                return Recognise(client, target, sessions[static_cast<std::size_t>(c)], material);
            },
            target);
        rates[processes] = { timeline, jobs };
        std::cout << processes << " process(es): " << static_cast<long>(timeline) << " timeline pages/s, "
                  << jobs << " recognitions/s" << std::endl;
    }
    const auto& one = rates.begin()->second;
    std::cout << "\nprocesses | timeline pages/s | ratio | recognitions/s | ratio\n";
    for (const auto& [processes, rate] : rates)
        std::cout << processes << " | " << static_cast<long>(rate.first) << " | " << rate.first / one.first
                  << " | " << rate.second << " | " << rate.second / one.second << "\n";
}

// Two processes; one killed in the middle of a load of new user keys and recognitions. Every key
// the balancer acknowledged must come back the same, and every job whose chunks were all
// acknowledged must still reach the exact match.
void KillOne(const Options& options, const Material& material)
{
    Cluster cluster(options, 2);
    const Target target = Parse(cluster.balancer);
    std::mutex mutex;
    std::map<std::string, std::string> keys; // device -> key, acknowledged
    std::map<std::string, int> jobChunks; // job -> chunks acknowledged
    std::vector<std::string> sessions;
    {
        auto client = Connect(target);
        for (int c = 0; c < options.clients; ++c)
            sessions.push_back(NewSession(*client, target, "kill-" + std::to_string(c)));
    }
    std::atomic<long> counter { 0 };
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds / 2));
        kill(cluster.services.at(0).first, SIGKILL);
    });
    Rate(
        options.clients, options.seconds,
        [&](int c, httplib::Client& client) {
            if (c % 2 == 0) {
                const std::string device = "device-" + std::to_string(++counter);
                const auto key = client.Post((target.base + "/user_keys").c_str(),
                    json { { "device_id", device } }.dump(), "application/json");
                if (!key || key->status != 200)
                    return false;
                std::lock_guard lock(mutex);
                keys[device] = json::parse(key->body).at("guid");
                return true;
            }
            return Recognise(client, target, sessions[static_cast<std::size_t>(c)], material,
                [&](const std::string& job, int chunk) {
                    std::lock_guard lock(mutex);
                    jobChunks[job] = chunk + 1;
                });
        },
        target);
    killer.join();
    auto client = Connect(target);
    long lostKeys = 0;
    for (const auto& [device, key] : keys) {
        const auto again = client->Post((target.base + "/user_keys").c_str(),
            json { { "device_id", device } }.dump(), "application/json");
        if (!again || again->status != 200 || json::parse(again->body).at("guid") != key)
            ++lostKeys;
    }
    long completeJobs = 0;
    long lostJobs = 0;
    for (const auto& [job, chunks] : jobChunks) {
        if (chunks < 3)
            continue;
        ++completeJobs;
        bool found = false;
        for (const auto& session : sessions) {
            const auto status = client->Get((target.base + "/recognition_jobs/" + job).c_str(),
                httplib::Headers { { "recognition_session", session } });
            if (status && status->status == 200) {
                found = json::parse(status->body).at("status") == 11;
                break;
            }
        }
        if (!found)
            ++lostJobs;
    }
    std::cout << "\nkilled process " << cluster.services.at(0).first << " half way: " << keys.size()
              << " acknowledged user keys, " << lostKeys << " lost; " << completeJobs
              << " jobs with every chunk acknowledged, " << lostJobs << " lost\n";
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--seconds")
            options.seconds = std::stod(argv[i + 1]);
        else if (option == "--clients")
            options.clients = std::stoi(argv[i + 1]);
        else if (option == "--script")
            options.script = argv[i + 1];
        else if (option == "--processes") {
            options.processes.clear();
            std::istringstream list(argv[i + 1]);
            for (std::string item; std::getline(list, item, ',');)
                options.processes.push_back(std::stoi(item));
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::cout << "cores on this machine: " << std::thread::hardware_concurrency()
              << " (shared by every part of the cluster, the load and anything else running)\n";
    const Material material = Prepare();
    Throughput(options, material);
    KillOne(options, material);
    return 0;
}
