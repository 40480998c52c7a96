// How the fingerprint index grows with the hours it holds, on synthetic fingerprints at the
// index's own density: memory, build time, the postings a query reads and its latency, for one
// process at each size given, and what a partition by hash over several processes would do.
//
//   build/bin/index_scale [--hours 100,1000] [--queries 200]
//   build/bin/index_scale --start-up postgresql://... --hours 100
//
// The second form measures a process's start-up on a database: it stores that many hours of
// synthetic fingerprints (not timed), then times a recogniser loading them and building its
// index, as every service process does when it starts.
//
// Figures for docs/scaling.md. The hashes are uniform, which real audio's are not (common hashes
// have longer postings): a query's budget of postings bounds the real case, not this one.

#include "service/recognition/Fingerprint.h"
#include "service/recognition/Fingerprinter.h"
#include "service/recognition/Index.h"
#include "service/recognition/Matcher.h"
#include "service/recognition/PostgresFingerprintStore.h"
#include "service/recognition/RecognitionConfig.h"
#include "service/recognition/Recognizer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace service::recognition;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

Fingerprint SyntheticHour(
    std::mt19937& random, int hashBits, double framesPerSecond, double landmarksPerSecond)
{
    constexpr double mediaSeconds = 3600.0;
    std::uniform_int_distribution<std::uint32_t> anyHash(0, (1u << hashBits) - 1);
    const auto frames = static_cast<std::uint32_t>(mediaSeconds * framesPerSecond);
    const auto count = static_cast<std::size_t>(mediaSeconds * landmarksPerSecond);
    Fingerprint fingerprint;
    fingerprint.seconds = mediaSeconds;
    fingerprint.frameCount = static_cast<int>(frames);
    fingerprint.landmarks.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        fingerprint.landmarks[i] = { anyHash(random), static_cast<std::uint32_t>(i * frames / count) };
    return fingerprint;
}

int StartUp(const std::string& url, int hours)
{
    const RecognitionConfig config;
    const int hashBits = config.anchorFrequencyBits + config.targetDeltaBits + config.targetTimeBits;
    {
        PostgresFingerprintStore store(url, Fingerprinter::SettingsSignature(config));
        std::mt19937 random(54321);
        const auto storing = Clock::now();
        for (int h = 0; h < hours; ++h)
            store.Save("synthetic-" + std::to_string(h),
                SyntheticHour(random, hashBits, static_cast<double>(config.analysisRate) / config.hopSize,
                    config.peaksPerSecond * config.fanOut));
        std::printf("stored %d h of fingerprints in %.1f s\n", hours, Seconds(storing));
    }
    const auto starting = Clock::now();
    const Recognizer recognizer(url, config);
    const double seconds = Seconds(starting);
    const auto stats = recognizer.Stats();
    std::printf("start-up on PostgreSQL: %zu media, %.0f h, index %.0f MB, %.1f s (%.2f s per hour)\n",
        stats.mediaCount, stats.audioSeconds / 3600.0, static_cast<double>(stats.memoryBytes) / 1e6, seconds,
        seconds / hours);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> hoursList { 100, 1000 };
    int queries = 200;
    std::string startUp;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--start-up")
            startUp = argv[i + 1];
        if (option == "--hours") {
            hoursList.clear();
            std::istringstream list(argv[i + 1]);
            for (std::string item; std::getline(list, item, ',');)
                hoursList.push_back(std::stoi(item));
        } else if (option == "--queries") {
            queries = std::stoi(argv[i + 1]);
        }
    }
    if (!startUp.empty())
        return StartUp(startUp, hoursList.front());
    const RecognitionConfig config;
    const int hashBits = config.anchorFrequencyBits + config.targetDeltaBits + config.targetTimeBits;
    const double framesPerSecond = static_cast<double>(config.analysisRate) / config.hopSize;
    const double landmarksPerSecond = config.peaksPerSecond * config.fanOut;
    const double queryLandmarksPerSecond = config.queryPeaksPerSecond * config.queryFanOut;
    constexpr double querySeconds = 9.0; // three chunks of 3 s
    constexpr double mediaSeconds = 3600.0;
    std::printf("index density %.0f landmarks/s, %d hash bits; a query: %.0f s at %.0f landmarks/s\n",
        landmarksPerSecond, hashBits, querySeconds, queryLandmarksPerSecond);
    std::printf("hours | landmarks | memory MB | MB per hour | build s | postings per query | "
                "query ms (all postings) | query ms (budget %.0f/s)\n",
        config.postingsPerQuerySecond);
    for (const int hours : hoursList) {
        std::mt19937 random(12345);
        std::uniform_int_distribution<std::uint32_t> anyHash(0, (1u << hashBits) - 1);
        Index index(config);
        const auto building = Clock::now();
        const auto frames = static_cast<std::uint32_t>(mediaSeconds * framesPerSecond);
        const auto perMedia = static_cast<std::size_t>(mediaSeconds * landmarksPerSecond);
        std::vector<Fingerprint> kept; // a few media to query from
        for (int h = 0; h < hours; ++h) {
            Fingerprint fingerprint = SyntheticHour(random, hashBits, framesPerSecond, landmarksPerSecond);
            index.Add("media-" + std::to_string(h), fingerprint);
            if (h < 4)
                kept.push_back(std::move(fingerprint));
        }
        index.Freeze();
        const double buildSeconds = Seconds(building);

        const Matcher matcher(index, config);
        std::uniform_int_distribution<std::size_t> anyKept(0, kept.size() - 1);
        std::size_t postings = 0;
        double allMs = 0.0;
        double budgetMs = 0.0;
        const auto queryLandmarks = static_cast<std::size_t>(querySeconds * queryLandmarksPerSecond);
        for (int q = 0; q < queries; ++q) {
            // A stretch of a kept media, with as many chance landmarks again (noise, other pairs).
            const auto& source = kept[anyKept(random)].landmarks;
            const std::size_t start = random() % (source.size() - queryLandmarks);
            std::vector<Landmark> query;
            for (std::size_t i = 0; i < queryLandmarks; ++i) {
                const Landmark& l = i % 2 == 0 ? source[start + i / 2] : Landmark { anyHash(random), 0 };
                query.push_back({ l.hash, static_cast<std::uint32_t>(i / 2 * frames / perMedia) });
            }
            for (const auto& landmark : query)
                postings += index.Postings(landmark.hash).size();
            auto t = Clock::now();
            matcher.Rank(matcher.Vote(query, nullptr, static_cast<std::size_t>(-1)), nullptr);
            allMs += Seconds(t) * 1000.0;
            t = Clock::now();
            matcher.Rank(matcher.Vote(query, nullptr,
                             static_cast<std::size_t>(config.postingsPerQuerySecond * querySeconds)),
                nullptr);
            budgetMs += Seconds(t) * 1000.0;
        }
        const double memoryMb = static_cast<double>(index.MemoryBytes()) / 1e6;
        std::printf("%d | %zu | %.0f | %.2f | %.1f | %.0f | %.2f | %.2f\n", hours, index.LandmarkCount(),
            memoryMb, memoryMb / hours, buildSeconds, static_cast<double>(postings) / queries,
            allMs / queries, budgetMs / queries);
        std::fflush(stdout);
    }
    return 0;
}
