/*
 * Checks that recognisers sharing one PostgreSQL database pick up each other's soundtracks.
 * Separate Recognizer objects stand for separate processes, and the time is passed in by hand, so
 * the follow interval is tested without sleeping. StatusOf plays a clip to a recogniser and
 * returns the status of its report.
 */
#include "cluster/PostgresServer.h"
#include "service/demo/Soundtrack.h"
#include "service/recognition/Job.h"
#include "service/recognition/Recognizer.h"
#include "service/recognition/Wav.h"

#include <gtest/gtest.h>

namespace service::testing {
namespace {

using namespace recognition;

TimePoint At(double seconds)
{
    return TimePoint {} + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

std::vector<std::uint8_t> ClipWav(const std::string& guid, double from, double seconds)
{
    constexpr int rate = 44100;
    return EncodeWav(demo::Soundtrack(demo::SoundtrackSeed(guid)).Render(from, seconds, rate), rate);
}

// Takes in the first 40 s, rendered at the recogniser's own rate; clips are made at 44.1 kHz
// instead.
void Ingest(Recognizer& recognizer, const std::string& guid)
{
    const int rate = recognizer.config().analysisRate;
    recognizer.IngestSamples(
        guid, demo::Soundtrack(demo::SoundtrackSeed(guid)).Render(0.0, 40.0, rate), rate);
}

// Guid and time form the job id, so asking for "film-b" at 0.5 and again at 1.5 makes two jobs.
// The clip covers 12 to 17 s, inside what Ingest stored.
int StatusOf(Recognizer& recognizer, const std::string& guid, double at)
{
    const std::string job = guid + "@" + std::to_string(at);
    recognizer.CreateJob(job, At(at));
    recognizer.AddChunk(job, 0, ClipWav(guid, 12.0, 5.0), std::nullopt, At(at));
    return recognizer.Report(job, At(at)).status;
}

// Two processes on one database: what one ingests, the other recognises once it has looked
// again, and a process started later loads everything.
TEST(SharedIndex, AProcessFollowsTheSoundtracksAnotherIngests)
{
    auto* server = PostgresServer::Shared();
    if (!server)
        GTEST_SKIP() << "PostgreSQL tests skipped: " << PostgresServer::Unavailable();
    const std::string url = server->NewDatabase();
    Recognizer first(url);
    Recognizer second(url);
    Ingest(first, "film-a");
    EXPECT_EQ(StatusOf(first, "film-a", 0.0), Job::kExactMatch);
    // The second process looks again only once its follow interval has passed.
    EXPECT_EQ(StatusOf(second, "film-a", 0.0), Job::kExactMatch) << "the first look loads what is there";
    Ingest(first, "film-b");
    // The second process last looked at 0.0: half a second later is too soon, 1.5 s is late
    // enough.
    EXPECT_EQ(StatusOf(second, "film-b", 0.5), 0) << "within the interval, the index is as it was";
    EXPECT_EQ(StatusOf(second, "film-b", 1.5), Job::kExactMatch);
    EXPECT_EQ(second.Stats().mediaCount, 2u);
    Ingest(second, "film-c");
    EXPECT_EQ(first.Stats().mediaCount, 3u) << "statistics look again at once";
    Recognizer third(url);
    EXPECT_EQ(third.Stats().mediaCount, 3u);
    EXPECT_EQ(StatusOf(third, "film-c", 0.0), Job::kExactMatch);
}

} // namespace
} // namespace service::testing
