#include "service/recognition/SharedJobs.h"
#include "cluster/SharedEngines.h"
#include "service/demo/Soundtrack.h"
#include "service/recognition/Errors.h"
#include "service/recognition/Job.h"
#include "service/recognition/Recognizer.h"
#include "service/recognition/Wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace service::testing {
namespace {

using namespace recognition;
using namespace std::chrono_literals;

TimePoint At(double seconds)
{
    return TimePoint {} + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

std::vector<std::uint8_t> ClipWav(const std::string& guid, double from, double seconds)
{
    constexpr int rate = 44100;
    return EncodeWav(demo::Soundtrack(demo::SoundtrackSeed(guid)).Render(from, seconds, rate), rate);
}

class SharedJobsTest : public SharedEngines {
protected:
    std::unique_ptr<Recognizer> Process(RecognitionConfig config = {})
    {
        return std::make_unique<Recognizer>(database, config, jobs);
    }

    static std::string NewJobId()
    {
        static int next = 0;
        return "shared-job-" + std::to_string(getpid()) + "-" + std::to_string(++next);
    }
};

// What Redis holds of a chunk is all that another process has of it: every landmark and every
// peak of each look comes back as it went.
TEST(SharedJobsEncoding, AChunkComesBackWithEveryLandmarkAndPeak)
{
    ChunkEvidence evidence;
    evidence.seconds = 4.5;
    evidence.arrival = At(12.25);
    evidence.landmarks = { { 0x123456u, 3u }, { 0xFFFFFFu, 97u } };
    evidence.closeLandmarks = { { 7u, 0u }, { 8u, 1u }, { 9u, 2u } };
    evidence.peaks = { { 4, 300, 9.5f, -0.25f } };
    evidence.densePeaks = { { 4, 300, 9.5f, -0.25f }, { 5, 1200, 6.75f, 0.5f } };
    const ChunkEvidence back = SharedJobs::Decode(SharedJobs::Encode(evidence));
    EXPECT_EQ(back.seconds, evidence.seconds);
    EXPECT_EQ(back.arrival, evidence.arrival);
    EXPECT_EQ(back.landmarks, evidence.landmarks);
    EXPECT_EQ(back.closeLandmarks, evidence.closeLandmarks);
    auto same = [](const std::vector<Peak>& a, const std::vector<Peak>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Peak& x, const Peak& y) {
            return x.frame == y.frame && x.bin == y.bin && x.prominence == y.prominence
                && x.binOffset == y.binOffset;
        });
    };
    EXPECT_TRUE(same(back.peaks, evidence.peaks));
    EXPECT_TRUE(same(back.densePeaks, evidence.densePeaks));
}

// Chunks of one job land on two processes, in any order; either answers for the whole job.
TEST_F(SharedJobsTest, AJobWhoseChunksGoToDifferentProcessesIsRecognised)
{
    auto first = Process();
    const int rate = first->config().analysisRate;
    first->IngestSamples(
        "film-a", demo::Soundtrack(demo::SoundtrackSeed("film-a")).Render(0.0, 40.0, rate), rate);
    first->IngestSamples(
        "film-b", demo::Soundtrack(demo::SoundtrackSeed("film-b")).Render(0.0, 40.0, rate), rate);
    auto second = Process();

    const std::string job = NewJobId();
    first->CreateJob(job, At(100), "session-1");
    EXPECT_EQ(second->Owner(job), "session-1");
    EXPECT_THROW(second->CreateJob(job, At(100), "session-2"), std::invalid_argument);
    // Chunk 1 first, on the second process; chunk 0 on the first.
    second->AddChunk(job, 1, ClipWav("film-a", 11.0, 1.0), std::nullopt, At(102));
    EXPECT_GT(first->Report(job, At(102)).status, 0) << "the first process sees the chunk the second took";
    first->AddChunk(job, 0, ClipWav("film-a", 10.0, 1.0), std::nullopt, At(101));
    second->AddChunk(job, 2, ClipWav("film-a", 12.0, 3.0), std::nullopt, At(105));
    second->AddChunk(job, 2, ClipWav("film-b", 12.0, 3.0), std::nullopt, At(105)); // a retry: ignored
    for (auto* process : { first.get(), second.get() }) {
        const JobReport report = process->Report(job, At(106));
        EXPECT_EQ(report.status, Job::kExactMatch);
        ASSERT_FALSE(report.results.empty());
        EXPECT_EQ(report.results[0].mediaGuid, "film-a");
        // 10 s at the start of chunk 0, 5 s of audio, heard 1 s before the report.
        EXPECT_NEAR(report.results[0].time, 16.0, 0.2);
    }

    // A restriction set through one process holds on the other.
    const std::string resync = NewJobId();
    first->CreateJob(resync, At(200), "session-1");
    first->AddChunk(resync, 0, ClipWav("film-a", 20.0, 2.0), "film-a", At(202));
    EXPECT_THROW(second->AddChunk(resync, 1, ClipWav("film-a", 22.0, 2.0), "film-b", At(204)), BadAudio);
    EXPECT_THROW(
        second->AddChunk("no-such-job", 0, ClipWav("film-a", 22.0, 2.0), std::nullopt, At(204)), UnknownJob);
    EXPECT_THROW(second->Report("no-such-job", At(204)), UnknownJob);
}

// Redis forgets a job a lifetime after its last chunk, by its own clock; no process keeps a timer.
TEST_F(SharedJobsTest, AJobExpiresOnRedisClockAndEveryChunkRenewsIt)
{
    RecognitionConfig config;
    config.jobIdleLifetime = 2s;
    auto process = Process(config);
    const std::string job = NewJobId();
    process->CreateJob(job, At(0), "session-1");
    const auto fresh = process->SharedJobTimeToLive(job);
    ASSERT_TRUE(fresh);
    EXPECT_GT(*fresh, 0);
    EXPECT_LE(*fresh, 2000);
    std::this_thread::sleep_for(300ms);
    process->AddChunk(job, 0, ClipWav("film-a", 0.0, 1.0), std::nullopt, At(1));
    EXPECT_GT(*process->SharedJobTimeToLive(job), 1700) << "the chunk renewed the job's time";
    // Waits generously: the job must go, and nothing of ours deletes it.
    const auto giveUp = std::chrono::steady_clock::now() + 15s;
    while (process->Owner(job) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(process->Owner(job), std::nullopt);
    EXPECT_THROW(process->Report(job, At(10)), UnknownJob);
    EXPECT_EQ(process->SharedJobTimeToLive(job), std::nullopt);
}

} // namespace
} // namespace service::testing
