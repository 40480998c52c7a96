// Requests per second of a cluster on this machine's loopback (scripts/run-cluster.sh: PostgreSQL,
// Redis, N service processes, HAProxy) with 1, 2 and 4 processes, as ratios to 1 process: timeline
// pages, and whole recognition jobs (create, 3 chunks, polls until the exact match). Then, on 2
// processes, one is killed in the middle of a load of writes and jobs, and every acknowledged
// write and job is looked for on the survivor.
//
//   build/bin/bench_cluster [--seconds S] [--clients C] [--processes 1,2,4] [--pin CORES]
//
// Unpinned, every part shares this machine's cores (and whatever else runs on it). With --pin
// 0-14 (a taskset list), each part gets cores of its own out of those, in order, so that N
// processes have N cores and nothing else of the cluster runs on them: one core for each
// service process (as many as the largest count asks), then PostgreSQL, Redis, HAProxy and this
// load (the layout is printed; 8-14 lays out 2 processes with Redis beside HAProxy). Other
// programs on the machine may still use the same cores: the load average is printed beside every
// figure, and so is the CPU time each part spent per page and per recognition, which says which
// part's cores fill first.

#include "service/demo/DemoCatalogue.h"
#include "service/demo/Soundtrack.h"
#include "service/recognition/Wav.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sched.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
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
    // Enough to keep four processes' workers busy (8 each) while as many requests are on the way.
    int clients { 96 };
    std::vector<int> processes { 1, 2, 4 };
    std::string script { "scripts/run-cluster.sh" };
    std::string pin; // cores, as taskset lists them; empty: unpinned
};

// Which cores each part of a pinned run gets, as taskset lists.
struct Layout {
    std::vector<std::string> services;
    std::string database, redis, balancer, load;
};

// "0-3,8" -> 0 1 2 3 8
std::vector<int> Cores(const std::string& list)
{
    std::vector<int> cores;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        const auto dash = item.find('-');
        const int from = std::stoi(item.substr(0, dash));
        const int to = dash == std::string::npos ? from : std::stoi(item.substr(dash + 1));
        for (int core = from; core <= to; ++core)
            cores.push_back(core);
    }
    return cores;
}

// The service processes one core each; PostgreSQL as many (a timeline page costs it about what
// it costs a service process), Redis one, HAProxy as many again less one (a page costs it a
// third of what it costs a service, but its cores are the ones every request crosses) and the
// load the rest. With one core too few, Redis shares HAProxy's first core: it uses a tenth of a
// core at most, for recognitions only.
Layout Lay(const std::vector<int>& cores, int services)
{
    const int database = services;
    const int balancer = std::max(1, services - 1);
    const int rest = static_cast<int>(cores.size()) - services - database - balancer;
    const bool redisShares = rest == 2;
    const int load = redisShares ? rest : rest - 1;
    if (load < 2)
        throw std::runtime_error("--pin: " + std::to_string(cores.size()) + " cores are too few for "
            + std::to_string(services) + " pinned processes and their peers ("
            + std::to_string(2 * services + balancer + 2) + " needed)");
    std::size_t next = 0;
    auto take = [&](int count) {
        std::string list;
        for (int i = 0; i < count; ++i)
            list += (list.empty() ? "" : ",") + std::to_string(cores[next++]);
        return list;
    };
    Layout layout;
    for (int i = 0; i < services; ++i)
        layout.services.push_back(take(1));
    layout.database = take(database);
    if (!redisShares)
        layout.redis = take(1);
    layout.balancer = take(balancer);
    if (redisShares)
        layout.redis = layout.balancer.substr(0, layout.balancer.find(','));
    layout.load = take(load);
    return layout;
}

// The one-minute load average, beside every figure.
std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one;
    file >> one;
    return one.empty() ? "?" : one;
}

// One layout for every count, laid for the largest: the peers get the same cores whether one
// process or four stand between them, and process counts below the largest leave cores idle.
void Pin(const std::string& cores, int maxProcesses)
{
    const Layout layout = Lay(Cores(cores), maxProcesses);
    std::string services;
    for (const auto& core : layout.services)
        services += (services.empty() ? "" : " ") + core;
    setenv("QUORIN_CPUS_SERVICES", services.c_str(), 1);
    setenv("QUORIN_CPUS_DATABASE", layout.database.c_str(), 1);
    setenv("QUORIN_CPUS_REDIS", layout.redis.c_str(), 1);
    setenv("QUORIN_CPUS_BALANCER", layout.balancer.c_str(), 1);
    cpu_set_t load;
    CPU_ZERO(&load);
    for (const int core : Cores(layout.load))
        CPU_SET(core, &load);
    if (sched_setaffinity(0, sizeof load, &load) != 0)
        throw std::runtime_error("cannot pin the load to cores " + layout.load);
    std::cout << "pinned: service processes on cores " << services << ", PostgreSQL " << layout.database
              << ", Redis " << layout.redis << ", HAProxy " << layout.balancer << ", this load "
              << layout.load << "\n";
}

// A process's /proc stat, all its threads, by field number; only 10 (minflt) to 15 (stime) are
// read, and all are 0 once the process is gone.
std::vector<double> StatFields(int pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<double> values(16, 0.0);
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return values;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; fields >> field && i <= 15; ++i)
        if (i >= 10) // the numeric ones from minflt on
            values[static_cast<std::size_t>(i)] = std::stod(field);
    return values;
}

// CPU seconds a process has used so far, from its stat fields.
double CpuSeconds(const std::vector<double>& fields)
{
    return (fields[14] + fields[15]) / static_cast<double>(sysconf(_SC_CLK_TCK)); // utime, stime
}

double CpuSeconds(int pid)
{
    return CpuSeconds(StatFields(pid));
}

std::vector<int> ChildrenOf(int parent)
{
    std::vector<int> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream file(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const auto close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string state;
        int ppid = 0;
        fields >> state >> ppid;
        if (ppid == parent)
            children.push_back(std::stoi(name));
    }
    return children;
}

// CPU seconds so far of each part of a cluster and of this load generator.
struct CpuUse {
    double services { 0 }, database { 0 }, redis { 0 }, balancer { 0 }, load { 0 };
    std::vector<double> serviceFaults; // one per service process, in start order

    CpuUse operator-(const CpuUse& before) const
    {
        CpuUse difference { services - before.services, database - before.database, redis - before.redis,
            balancer - before.balancer, load - before.load, serviceFaults };
        for (std::size_t i = 0; i < difference.serviceFaults.size() && i < before.serviceFaults.size(); ++i)
            difference.serviceFaults[i] -= before.serviceFaults[i];
        return difference;
    }
};

// One run of scripts/run-cluster.sh, read until the balancer is up; stopped with SIGTERM.
class Cluster {
public:
    explicit Cluster(const Options& options, int processes)
    {
        // A folder of ours, so that PostgreSQL's postmaster.pid says which server is this one.
        char folder[] = "/tmp/quorin-bench-cluster.XXXXXX";
        if (!mkdtemp(folder))
            throw std::runtime_error("mkdtemp failed");
        _folder = folder;
        setenv("QUORIN_CLUSTER_DIR", _folder.c_str(), 1);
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
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    CpuUse Cpu() const
    {
        CpuUse use;
        for (const auto& [pid, url] : services) {
            const auto fields = StatFields(pid);
            use.services += CpuSeconds(fields);
            // Page faults taken without reading a disk: memory handed back to the kernel and
            // touched again. A process that takes many more than its peers pays for them in CPU.
            use.serviceFaults.push_back(fields[10]);
        }
        for (const int child : ChildrenOf(_pid)) {
            std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
            std::string name;
            comm >> name;
            if (name == "redis-server")
                use.redis += CpuSeconds(child);
            else if (name == "haproxy")
                use.balancer += CpuSeconds(child);
        }
        std::ifstream pidFile(_folder + "/postgres/postmaster.pid");
        int postmaster = 0;
        if (pidFile >> postmaster) {
            use.database += CpuSeconds(postmaster);
            for (const int backend : ChildrenOf(postmaster))
                use.database += CpuSeconds(backend);
        }
        rusage self {};
        getrusage(RUSAGE_SELF, &self);
        use.load = static_cast<double>(self.ru_utime.tv_sec + self.ru_stime.tv_sec)
            + static_cast<double>(self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1e6;
        return use;
    }

    std::string balancer; // http://127.0.0.1:PORT/wapi
    std::vector<std::pair<int, std::string>> services;

private:
    pid_t _pid { -1 };
    FILE* _out { nullptr };
    std::string _folder;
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

// Runs `clients` threads for `seconds`, each calling `work` (true: one unit done) in a loop;
// returns units a second.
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

// Where the time of one unit went, part by part, and how many cores each part kept busy: the
// part whose cores are full is the limit, whatever the ratios say.
void PrintCpu(const char* what, const CpuUse& cpu, double units, double wall, double scale, const char* unit)
{
    if (units <= 0)
        return;
    auto part = [&](const char* name, double seconds) {
        std::cout << " " << name << " " << std::lround(seconds / units * scale * 10) / 10.0 << " " << unit
                  << " (" << std::lround(seconds / wall * 100) / 100.0 << " cores)";
    };
    std::cout << what << ":";
    part("services", cpu.services);
    part("PostgreSQL", cpu.database);
    part("Redis", cpu.redis);
    part("HAProxy", cpu.balancer);
    part("load", cpu.load);
    std::cout << "; minor page faults a second, per service process:";
    for (const double faults : cpu.serviceFaults)
        std::cout << " " << std::lround(faults / wall);
    std::cout << "\n";
}

void Throughput(const Options& options, const Material& material)
{
    struct Rates {
        double timeline, jobs;
        std::string loadAverage;
    };
    std::map<int, Rates> rates;
    for (int processes : options.processes) {
        Cluster cluster(options, processes);
        const Target target = Parse(cluster.balancer);
        std::vector<std::string> sessions;
        {
            auto client = Connect(target);
            for (int c = 0; c < options.clients; ++c)
                sessions.push_back(NewSession(*client, target, "bench-" + std::to_string(c)));
        }
        const CpuUse beforeTimeline = cluster.Cpu();
        const auto timelineStart = Clock::now();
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
        const CpuUse timelineCpu = cluster.Cpu() - beforeTimeline;
        const double timelineWall = std::chrono::duration<double>(Clock::now() - timelineStart).count();
        const CpuUse beforeJobs = cluster.Cpu();
        const auto jobsStart = Clock::now();
        const double jobs = Rate(
            options.clients, options.seconds,
            [&](int c, httplib::Client& client) {
                return Recognise(client, target, sessions[static_cast<std::size_t>(c)], material);
            },
            target);
        const CpuUse jobsCpu = cluster.Cpu() - beforeJobs;
        const double jobsWall = std::chrono::duration<double>(Clock::now() - jobsStart).count();
        rates[processes] = { timeline, jobs, LoadAverage() };
        std::cout << processes << " process(es): " << static_cast<long>(timeline) << " timeline pages/s, "
                  << jobs << " recognitions/s (load average " << rates[processes].loadAverage << ")\n";
        PrintCpu("  CPU per timeline page", timelineCpu, timeline * timelineWall, timelineWall, 1e6, "us");
        PrintCpu("  CPU per recognition", jobsCpu, jobs * jobsWall, jobsWall, 1e3, "ms");
        std::cout << std::flush;
    }
    const auto& one = rates.begin()->second;
    std::cout << "\nprocesses | timeline pages/s | ratio | recognitions/s | ratio | load average\n";
    for (const auto& [processes, rate] : rates)
        std::cout << processes << " | " << static_cast<long>(rate.timeline) << " | "
                  << rate.timeline / one.timeline << " | " << rate.jobs << " | " << rate.jobs / one.jobs
                  << " | " << rate.loadAverage << "\n";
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
        else if (option == "--pin")
            options.pin = argv[i + 1];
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
    if (!options.pin.empty())
        Pin(options.pin, *std::max_element(options.processes.begin(), options.processes.end()));
    std::cout << "cores on this machine: " << std::thread::hardware_concurrency()
              << " (shared by every part of the cluster, the load and anything else running)\n";
    const Material material = Prepare();
    Throughput(options, material);
    KillOne(options, material);
    return 0;
}
