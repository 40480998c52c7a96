/*
 * Runs a Recognizer end to end on synthetic soundtracks: media go in as samples or WAV bytes, a
 * job is created and fed chunks, and its report is compared with the media and second the clip was
 * cut from. The tests read status 11 as an exact match, a lower positive status as a mere
 * candidate and 0 as nothing found. Times are passed in through At rather than read from a clock,
 * so arrival, asking and idling are exact and no test sleeps. RecognizerTest shares one ingested
 * catalogue between its tests, which stay apart by using their own jobs; the other suites build a
 * Recognizer in a temporary folder because they change its settings, its media or its set of jobs.
 * Looks and costs are observed through recorders that have to be alive on the querying thread.
 */
#include "service/recognition/Recognizer.h"
#include "bench/support/Degradations.h"
#include "service/demo/Soundtrack.h"
#include "service/recognition/Errors.h"
#include "service/recognition/LookSequence.h"
#include "service/recognition/LookTrace.h"
#include "service/recognition/MatchCosts.h"
#include "service/recognition/Wav.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace service;
using namespace service::recognition;
using namespace std::chrono_literals;

namespace {

constexpr int kMicrophoneRate = 44100;
// Has to stay longer than the furthest clip any test cuts from the catalogue.
// EveryMediaIsFoundAnywhereInItsLength goes up to 84 + 5 = 89 s, which leaves one second to spare.
constexpr double kSoundtrackSeconds = 90.0;
// Each name is both the id a soundtrack is ingested under and the seed it is generated from, so a
// clip can be rendered again from the name alone, with no audio files.
const std::vector<std::string> kMedia { "film-a", "film-b", "episode-c", "episode-d" };

// Places a second on a timeline that starts at the clock's epoch. Fractions are kept down to the
// clock's tick, so At(46.3) and At(48.3) lie 2 s apart to within a tick.
TimePoint At(double seconds)
{
    return TimePoint {} + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

std::vector<float> Clip(
    const std::string& guid, double from, double seconds, std::optional<double> snr = std::nullopt)
{
    auto audio = demo::Soundtrack(demo::SoundtrackSeed(guid)).Render(from, seconds, kMicrophoneRate);
    // The noise seed mixes the soundtrack with the clip's start in milliseconds. Rendering the
    // same chunk twice thus gives the same samples, which the repeated-chunk test relies on, while
    // chunks that start at different places get different noise instead of one pattern that
    // repeats.
    if (snr)
        audio = demo::MixPinkNoise(
            audio, *snr, demo::SoundtrackSeed(guid) ^ static_cast<std::uint64_t>(from * 1000));
    return audio;
}

std::vector<std::uint8_t> Wav(const std::vector<float>& audio)
{
    return EncodeWav(audio, kMicrophoneRate);
}

std::vector<std::uint8_t> ClipWav(
    const std::string& guid, double from, double seconds, std::optional<double> snr = std::nullopt)
{
    return Wav(Clip(guid, from, seconds, snr));
}

void IngestCatalogue(Recognizer& recognizer)
{
    // The catalogue is rendered at the rate the config sets for analysis, while clips are rendered
    // at kMicrophoneRate. Where the two differ, a match has to hold across the change of rate.
    const int rate = recognizer.config().analysisRate;
    for (const std::string& guid : kMedia)
        recognizer.IngestSamples(
            guid, demo::Soundtrack(demo::SoundtrackSeed(guid)).Render(0.0, kSoundtrackSeconds, rate), rate);
}

// One recogniser over a small catalogue, shared by the tests that only run jobs against it.
class RecognizerTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, since ingesting four 90 s soundtracks for every test would be
    // slow. Tests may add jobs to the shared recogniser but must not ingest, or they would change
    // what the others find.
    static void SetUpTestSuite()
    {
        folder_ = new testing_support::TempFolder();
        recognizer_ = new Recognizer((folder_->path() / "service.db").string());
        IngestCatalogue(*recognizer_);
    }
    static void TearDownTestSuite()
    {
        // The recogniser goes first because its database file lies in the folder that is deleted
        // next.
        delete recognizer_;
        delete folder_;
    }

    Recognizer& recognizer() { return *recognizer_; }

    // Gives every test a job id of its own, which CreateJob needs because it throws on an id that
    // exists. The counter is not synchronised, so a test with threads has to create its jobs
    // before starting them.
    std::string NewJob(TimePoint now = At(0))
    {
        const std::string id = "job-" + std::to_string(nextJob_++);
        recognizer().CreateJob(id, now);
        return id;
    }

    // A job fed consecutive chunks of one media, as the app cuts them, each arriving when it ends.
    struct Chunk {
        int order;
        double from;
        double seconds;
    };
    std::string JobOf(const std::string& guid, const std::vector<Chunk>& chunks,
        std::optional<double> snr = std::nullopt, std::optional<std::string> restriction = std::nullopt)
    {
        const std::string job = NewJob();
        // Each chunk arrives at the very second of the media at which it ends. Wall time and media
        // time therefore coincide in such a job, and a report asked at At(t) is expected to answer
        // t, also some seconds after the last chunk.
        for (const Chunk& chunk : chunks)
            recognizer().AddChunk(job, chunk.order, ClipWav(guid, chunk.from, chunk.seconds, snr),
                restriction, At(chunk.from + chunk.seconds));
        return job;
    }

private:
    static inline testing_support::TempFolder* folder_ = nullptr;
    static inline Recognizer* recognizer_ = nullptr;
    // Static because GoogleTest builds a new fixture object for each test, while the recogniser
    // and the ids used in it live on for the whole suite. A member per object would start again at
    // job-0 and collide.
    static inline int nextJob_ = 0;
};

} // namespace

TEST_F(RecognizerTest, AClipIsFoundAtItsMediaAndSecond)
{
    // 5 s of film-b from 41.3 s, noisy, arriving at 46.3 s; asked 2 s later the film is at 48.3 s.
    const std::string job = NewJob(At(41.3));
    recognizer().AddChunk(job, 0, ClipWav("film-b", 41.3, 5.0, 10.0), std::nullopt, At(46.3));
    const JobReport report = recognizer().Report(job, At(48.3));
    EXPECT_EQ(report.status, 11);
    ASSERT_FALSE(report.results.empty());
    EXPECT_EQ(report.results[0].mediaGuid, "film-b");
    // The reported time is where the media is when asked, not where the clip was cut: the clip
    // ends at 46.3 s as it arrives, and the 2 s until the question are added. An answer that left
    // them out would be 46.3 and fail by far.
    EXPECT_NEAR(report.results[0].time, 48.3, 0.1);
    EXPECT_GT(report.results[0].coincidence, 0.0);
    EXPECT_LE(report.results[0].coincidence, 1.0);
    // Starts at the second entry: the first has to be the best, so the rest may equal its
    // coincidence but not exceed it, and the winning media may not turn up again at another
    // alignment.
    for (std::size_t i = 1; i < report.results.size(); ++i) {
        EXPECT_NE(report.results[i].mediaGuid, "film-b") << "one entry per media";
        EXPECT_LE(report.results[i].coincidence, report.results[0].coincidence);
    }
}

TEST_F(RecognizerTest, EveryMediaIsFoundAnywhereInItsLength)
{
    for (const std::string& guid : kMedia) {
        // The very start, the middle and near the end, where 84 + 5 = 89 s of the 90 s are used.
        // The clips are mixed at 0 dB, noise as strong as the music, so any positive status is
        // enough here and only the media and the time have to be right.
        for (double from : { 0.0, 30.7, 84.0 }) {
            const std::string job = JobOf(guid, { { 0, from, 5.0 } }, 0.0);
            const JobReport report = recognizer().Report(job, At(from + 5.0));
            ASSERT_FALSE(report.results.empty()) << guid << " at " << from;
            EXPECT_GT(report.status, 0) << guid << " at " << from;
            EXPECT_EQ(report.results[0].mediaGuid, guid) << " at " << from;
            EXPECT_NEAR(report.results[0].time, from + 5.0, 0.1) << guid << " at " << from;
        }
    }
}

TEST_F(RecognizerTest, NothingIsReportedBeforeAnyAudio)
{
    const JobReport report = recognizer().Report(NewJob(), At(3));
    EXPECT_LE(report.status, 0);
    EXPECT_TRUE(report.results.empty());
}

TEST_F(RecognizerTest, EvidenceAccumulatesOverChunksToAnExactMatch)
{
    // Very noisy audio: one short chunk is not enough to be sure; more chunks are.
    const std::string job = NewJob();
    int lastStatus = -1;
    std::vector<int> statuses;
    for (int order = 0; order < 6; ++order) {
        // Six chunks follow each other without a gap: order 0 covers 20.0 to 21.5 s and order 5
        // covers 27.5 to 29.0 s. Asking after each one records how the status grows with the
        // length of audio heard.
        const double from = 20.0 + 1.5 * order;
        recognizer().AddChunk(
            job, order, ClipWav("episode-c", from, 1.5, -10.0), std::nullopt, At(from + 1.5));
        statuses.push_back(recognizer().Report(job, At(from + 1.5)).status);
    }
    // Both ends are needed. If the first chunk were already exact, the test would show nothing
    // about evidence adding up; if the last were not, the noise would simply be too strong.
    EXPECT_LT(statuses.front(), 11);
    EXPECT_EQ(statuses.back(), 11);
    for (int status : statuses) {
        EXPECT_GE(status, lastStatus) << "confidence never drops as matching audio arrives";
        lastStatus = status;
    }
    const JobReport report = recognizer().Report(job, At(30.0));
    EXPECT_EQ(report.results[0].mediaGuid, "episode-c");
    // The last chunk ended and arrived at 29.0 s, so asking at 30.0 s adds one second. The
    // tolerance is wider than elsewhere because the clip is this noisy.
    EXPECT_NEAR(report.results[0].time, 30.0, 0.15);
}

// The cost breakdown names the looks a query took and what each read: a clean clip ends at the
// first look, noise goes through every look at the normal speed and scans the other speeds. A
// recorder takes only what its thread does while it lives, and an inner one keeps its share.
TEST_F(RecognizerTest, MatchCostsNameTheLooksAQueryTook)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> wav;
        std::vector<Look> taken;
    };
    // These lists are read as sets, not as the order of the looks. SpeedScan has to stay last in
    // the noise case all the same, because the check on trial speeds below looks at the last
    // entry.
    const std::vector<Case> cases {
        { "a clean clip", ClipWav("film-a", 30.0, 5.0), { Look::First } },
        { "pink noise", Wav(demo::PinkNoise(kMicrophoneRate * 5, 0.2, 3)),
            { Look::First, Look::Close, Look::Dense, Look::SpeedScan } },
    };
    // Counts the speeds on both sides of normal. The 1e-9 keeps a whole quotient from losing a
    // step to rounding: 2.9999999999 would floor to 2, but with the addition it floors to 3, which
    // makes 6 trial speeds.
    const int trialSpeeds = 2
        * static_cast<int>(std::floor(
            recognizer().config().speedSearchRange / recognizer().config().speedSearchStep + 1e-9));
    for (const Case& c : cases) {
        // Lives around the inner recorder on the same thread. It has to end up with zero costs,
        // which shows that work is booked to the innermost recorder alone and is not added to the
        // outer one when that ends.
        MatchCostRecorder outer;
        MatchCosts inner;
        {
            const MatchCostRecorder recorder;
            const std::string job = NewJob();
            recognizer().AddChunk(job, 0, c.wav, std::nullopt, At(5));
            recognizer().Report(job, At(5));
            // The costs have to be copied out here, while the recorder still lives; the checks
            // that follow run after its scope has ended.
            inner = recorder.costs();
        }
        EXPECT_GT(inner.fingerprintMs, 0.0) << c.what;
        for (std::size_t look = 0; look < kLookCount; ++look) {
            const LookCosts& costs = inner.looks[look];
            const bool taken
                = std::find(c.taken.begin(), c.taken.end(), static_cast<Look>(look)) != c.taken.end();
            const char* name = LookName(static_cast<Look>(look));
            if (static_cast<Look>(look) == Look::SpeedClose) {
                EXPECT_TRUE(costs.looks == 0 || !taken) << c.what;
                continue;
            }
            if (!taken) {
                EXPECT_EQ(costs.looks, 0) << c.what << ", " << name;
                EXPECT_EQ(costs.landmarks, 0u) << c.what << ", " << name;
                continue;
            }
            EXPECT_EQ(costs.looks, 1) << c.what << ", " << name;
            EXPECT_GT(costs.landmarks, 0u) << c.what << ", " << name;
            EXPECT_GE(costs.postings, costs.offsets) << c.what << ", " << name;
            EXPECT_GT(costs.Ms(), 0.0) << c.what << ", " << name;
        }
        if (c.taken.back() == Look::SpeedScan) {
            // More landmarks than trial speeds is a lower bound for a scan that really tries each
            // speed: with 6 speeds, at least 7 landmarks have to be looked up.
            EXPECT_GT(inner[Look::SpeedScan].landmarks, static_cast<std::size_t>(trialSpeeds))
                << "every trial speed looks its landmarks up";
        }
        EXPECT_EQ(outer.costs().fingerprintMs, 0.0) << c.what;
        EXPECT_EQ(outer.costs().MatchMs(), 0.0) << c.what;
    }
    // The outer recorder died with the last round of the loop, so nothing may still be recording
    // on this thread. A pointer left behind would send the costs of later tests to a dead object.
    EXPECT_EQ(RecordedCosts(), nullptr);
}

TEST_F(RecognizerTest, ChunksOutOfOrderOrRepeatedGiveTheSameAnswer)
{
    const std::vector<Chunk> inOrder { { 0, 50.0, 1.7 }, { 1, 51.7, 2.0 }, { 2, 53.7, 2.0 } };
    const std::string ordered = JobOf("film-a", inOrder, 0.0);

    const std::string shuffled = NewJob();
    // Chunk 2 comes first and chunks 2 and 0 come twice. The repeats are rendered to the same
    // bytes, and they must neither add evidence a second time nor lengthen the job's timeline.
    for (int order : { 2, 0, 1, 2, 0 }) {
        const Chunk& chunk = inOrder[static_cast<std::size_t>(order)];
        // All chunks arrive at 55.7 s, the moment the last of them ends. The chunk with the
        // highest number thus has the same arrival time as in the ordered job, and both jobs
        // should report the same media time.
        recognizer().AddChunk(
            shuffled, order, ClipWav("film-a", chunk.from, chunk.seconds, 0.0), std::nullopt, At(55.7));
    }

    const JobReport expected = recognizer().Report(ordered, At(57.0));
    const JobReport actual = recognizer().Report(shuffled, At(57.0));
    EXPECT_EQ(expected.status, 11);
    EXPECT_EQ(actual.status, expected.status);
    ASSERT_EQ(actual.results.size(), expected.results.size());
    for (std::size_t i = 0; i < expected.results.size(); ++i) {
        EXPECT_EQ(actual.results[i].mediaGuid, expected.results[i].mediaGuid);
        // The same audio has to give the same score however it was delivered, so coincidence is
        // compared as equal doubles. The time gets 1e-9 of slack for arithmetic on time points.
        EXPECT_DOUBLE_EQ(actual.results[i].coincidence, expected.results[i].coincidence);
        EXPECT_NEAR(actual.results[i].time, expected.results[i].time, 1e-9);
    }
    // Compares with the truth as well, since two jobs could agree on a wrong answer: the audio
    // ends at 55.7 s and is asked about 1.3 s later, which gives 57.0.
    EXPECT_NEAR(expected.results[0].time, 57.0, 0.1);
}

TEST_F(RecognizerTest, AMissingChunkIsTakenAsLongAsTheNextOne)
{
    // Chunk 1 (2 s) never arrives; the job still knows where its later audio sits.
    const std::string job = JobOf("episode-d", { { 0, 10.0, 2.0 }, { 2, 14.0, 2.0 }, { 3, 16.0, 2.0 } }, 0.0);
    const JobReport report = recognizer().Report(job, At(19.0));
    EXPECT_EQ(report.status, 11);
    EXPECT_EQ(report.results[0].mediaGuid, "episode-d");
    // The gap counts as 2 s, the length of chunk 2, so the chunks sit at 0, 4 and 6 s of the job
    // and line up with one place in the media. The last ends at 18 s and is asked about at 19 s.
    // Closing the gap instead would put the first chunk and the later ones 2 s apart in the media.
    EXPECT_NEAR(report.results[0].time, 19.0, 0.1);
}

TEST_F(RecognizerTest, NoiseAndForeignAudioAreNeverAnExactMatch)
{
    for (int seed = 0; seed < 8; ++seed) {
        const std::string noise = NewJob();
        recognizer().AddChunk(
            noise, 0, Wav(demo::PinkNoise(kMicrophoneRate * 5, 0.2, seed)), std::nullopt, At(5));
        // Only an exact match is ruled out. A weak candidate may turn up by chance, so the test
        // asks for a status below 11 and not for an empty report.
        EXPECT_LT(recognizer().Report(noise, At(5)).status, 11) << "pink noise " << seed;

        // The name serves only to seed a soundtrack that was never ingested. It is clean music of
        // the same kind as the catalogue, and 10 s of it, so it is more tempting than noise.
        const std::string foreign
            = JobOf("not-in-the-index-" + std::to_string(seed), { { 0, 20.0, 5.0 }, { 1, 25.0, 5.0 } });
        const JobReport report = recognizer().Report(foreign, At(30));
        EXPECT_LT(report.status, 11) << "foreign soundtrack " << seed;
    }
}

TEST_F(RecognizerTest, AResyncJobOnlyConsidersItsMedia)
{
    // film-a plays, but the timeline being resynchronised shows episode-c.
    const std::string wrong = JobOf("film-a", { { 0, 30.0, 3.0 }, { 1, 33.0, 3.0 } }, 10.0, "episode-c");
    const JobReport wrongReport = recognizer().Report(wrong, At(36.0));
    // An empty list passes too: the job may find nothing, but it may not name film-a, even though
    // that is what plays.
    for (const MediaMatch& match : wrongReport.results)
        EXPECT_EQ(match.mediaGuid, "episode-c");
    EXPECT_LT(wrongReport.status, 11);

    const std::string right = JobOf("film-a", { { 0, 30.0, 3.0 }, { 1, 33.0, 3.0 } }, 10.0, "film-a");
    const JobReport rightReport = recognizer().Report(right, At(36.0));
    EXPECT_EQ(rightReport.status, 11);
    // With the search held to one media and one entry per media, exactly one result is left.
    ASSERT_EQ(rightReport.results.size(), 1u);
    EXPECT_EQ(rightReport.results[0].mediaGuid, "film-a");
    EXPECT_NEAR(rightReport.results[0].time, 36.0, 0.1);

    // The restriction comes with the first chunk that names a media; the others need not repeat it.
    const std::string later = NewJob();
    // The first chunk sets the restriction and the second leaves it out. Were a chunk without a
    // name to lift it, the 6 s of clean film-a would win and the loop below would see that guid.
    recognizer().AddChunk(later, 0, ClipWav("film-a", 30.0, 3.0), std::string("episode-c"), At(33));
    recognizer().AddChunk(later, 1, ClipWav("film-a", 33.0, 3.0), std::nullopt, At(36));
    for (const MediaMatch& match : recognizer().Report(later, At(36)).results)
        EXPECT_EQ(match.mediaGuid, "episode-c");
}

TEST_F(RecognizerTest, AChunkNamingAnotherMediaIsRefusedAndTheJobGoesOn)
{
    const std::string job = NewJob();
    recognizer().AddChunk(job, 0, ClipWav("film-b", 60.0, 3.0), std::string("film-b"), At(63));
    // The audio itself would fit the job; only the media it names contradicts the first chunk. So
    // it is the name that causes the refusal, and it has to come before the chunk is stored.
    EXPECT_THROW(
        recognizer().AddChunk(job, 1, ClipWav("film-b", 63.0, 3.0), std::string("film-a"), At(66)), BadAudio);
    // The same number is sent again with the right name. It has to be accepted, which means the
    // refused attempt left neither a changed restriction nor a used number behind.
    recognizer().AddChunk(job, 1, ClipWav("film-b", 63.0, 3.0), std::string("film-b"), At(66));
    const JobReport report = recognizer().Report(job, At(66));
    EXPECT_EQ(report.status, 11);
    EXPECT_EQ(report.results[0].mediaGuid, "film-b");
}

TEST_F(RecognizerTest, BadWavBytesAreRefusedWithoutHarmingTheJob)
{
    const std::string job = NewJob();
    recognizer().AddChunk(job, 0, ClipWav("episode-d", 40.0, 2.0), std::nullopt, At(42));
    // Taken as the state to compare with. The later reports are asked for the same moment, At(42),
    // so that their times can be equal to the last bit unless a refused chunk changed something.
    const JobReport before = recognizer().Report(job, At(42));

    std::vector<std::uint8_t> stereo8bit = ClipWav("episode-d", 42.0, 2.0);
    // Byte 34 is the low byte of the bits per sample in the 44-byte PCM header. The header now
    // claims 8-bit samples, while the data that follow stay as they were encoded.
    stereo8bit[34] = 8;
    // One case for each way to fail: no bytes at all, bytes with no WAV header, a sample width
    // that is not taken, a rate that is too low, and a clip of 61 s that is too long. The last two
    // are well-formed files, refused for what they hold.
    const std::vector<std::vector<std::uint8_t>> bad {
        {}, std::vector<std::uint8_t>(300, 0x55), stereo8bit,
        EncodeWav(std::vector<float>(4000 * 2, 0.1f), 4000), // a rate too low to hold music
        EncodeWav(std::vector<float>(8000 * 61, 0.1f), 8000), // longer than the recorder ever cuts
    };
    for (const auto& bytes : bad) {
        EXPECT_THROW(recognizer().AddChunk(job, 1, bytes, std::nullopt, At(44)), BadAudio);
        const JobReport after = recognizer().Report(job, At(42));
        EXPECT_EQ(after.status, before.status);
        ASSERT_EQ(after.results.size(), before.results.size());
        EXPECT_EQ(after.results[0].time, before.results[0].time);
    }
    // The refused chunk's number is still free for the real chunk.
    recognizer().AddChunk(job, 1, ClipWav("episode-d", 42.0, 2.0), std::nullopt, At(44));
    const JobReport report = recognizer().Report(job, At(44));
    EXPECT_EQ(report.status, 11);
    EXPECT_NEAR(report.results[0].time, 44.0, 0.1);
}

TEST_F(RecognizerTest, ChunkNumbersOutsideTheRangeAndUnknownJobsAreRefused)
{
    const std::string job = NewJob();
    const auto wav = ClipWav("film-a", 5.0, 1.0);
    // Tries the nearest number outside the range at either end, -1 and one above the highest
    // allowed. The audio is valid, so only the number can be the reason for the refusal.
    EXPECT_THROW(recognizer().AddChunk(job, -1, wav, std::nullopt, At(1)), BadAudio);
    EXPECT_THROW(
        recognizer().AddChunk(job, recognizer().config().maxChunkOrder + 1, wav, std::nullopt, At(1)),
        BadAudio);
    EXPECT_THROW(recognizer().AddChunk("no-such-job", 0, wav, std::nullopt, At(1)), UnknownJob);
    EXPECT_THROW(recognizer().Report("no-such-job", At(1)), UnknownJob);
    // An id that exists is a mistake of the caller rather than bad audio, hence another exception
    // type. The existing job is not silently replaced by an empty one.
    EXPECT_THROW(recognizer().CreateJob(job, At(1)), std::invalid_argument);
}

TEST_F(RecognizerTest, ConcurrentJobsAllGetTheirOwnAnswer)
{
    std::vector<std::string> jobs;
    // Jobs are created on this thread because NewJob's counter must not be used from several
    // threads at once.
    for (std::size_t i = 0; i < 8; ++i)
        jobs.push_back(NewJob());
    std::atomic<int> right { 0 };
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        // The index is captured by value since the loop goes on changing it while the threads run.
        // Everything else is captured by reference and outlives the threads, which are joined
        // before the test ends.
        threads.emplace_back([&, i] {
            const std::string& guid = kMedia[i % kMedia.size()];
            // Spreads the jobs over the catalogue: job 1 hears film-b from 17 s and has to answer
            // 23 s, job 5 hears the same media from 45 s and has to answer 51 s. Two jobs on one
            // media at different places would show evidence leaking from one to the other.
            const double from = 10.0 + 7.0 * static_cast<double>(i);
            for (int order = 0; order < 3; ++order) {
                recognizer().AddChunk(jobs[i], order, ClipWav(guid, from + 2.0 * order, 2.0), std::nullopt,
                    At(from + 2.0 * (order + 1)));
                // The answer is not looked at. Asking between chunks makes reports of some jobs
                // overlap with additions to others.
                recognizer().Report(jobs[i], At(from + 2.0 * (order + 1)));
            }
            const JobReport report = recognizer().Report(jobs[i], At(from + 6.0));
            // Threads only count right answers, and the one expectation is checked after the join.
            // The status is tested first, so results[0] is read only for an exact match.
            if (report.status == 11 && report.results[0].mediaGuid == guid
                && std::abs(report.results[0].time - (from + 6.0)) < 0.1)
                ++right;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(right.load(), static_cast<int>(jobs.size()));
}

// Music repeats itself: a passage played again note for note, or the same bed under another
// tune. The second alignment inside a media must not stop an exact answer where the sound tells
// the places apart, nor allow one where it cannot.
TEST(RecognizerRepeats, ARepeatedBedIsExactAtItsPlaceAndALiteralRepeatNeverIs)
{
    testing_support::TempFolder folder;
    Recognizer recognizer((folder.path() / "service.db").string());
    auto render = [](const std::string& guid, double from, double seconds) {
        return demo::Soundtrack(demo::SoundtrackSeed(guid)).Render(from, seconds, kMicrophoneRate);
    };
    // The first part is taken by value because it is extended in place; the caller's vector stays
    // as it was, so a passage can be joined to itself.
    auto join = [](std::vector<float> first, const std::vector<float>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    // "bed" plays 30 s, then again with another tune mixed over it; "loop" plays 30 s twice.
    const std::vector<float> bed = render("bed", 0.0, 30.0);
    std::vector<float> covered = bed;
    const std::vector<float> tune = render("tune", 0.0, 30.0);
    for (std::size_t n = 0; n < covered.size(); ++n)
        covered[n] = 0.5f * (covered[n] + tune[n]);
    recognizer.IngestSamples("bed", join(bed, covered), kMicrophoneRate);
    const std::vector<float> loop = render("loop", 0.0, 30.0);
    recognizer.IngestSamples("loop", join(loop, loop), kMicrophoneRate);
    recognizer.IngestSamples("other", render("other", 0.0, 60.0), kMicrophoneRate);

    // The chunk arrives at the moment the question is asked, so no time is added and the reported
    // time is simply where the clip ends in the media.
    auto ask = [&](const std::string& job, const std::vector<float>& audio) {
        recognizer.CreateJob(job, At(0));
        recognizer.AddChunk(job, 0, Wav(audio), std::nullopt, At(5));
        return recognizer.Report(job, At(5));
    };
    for (double from : { 5.0, 12.0, 20.0 }) {
        // Cut from the bare bed, so it aligns with 5 to 10 s and, more weakly, with 35 to 40 s,
        // where the tune lies over it. The answer has to be the first place and still be exact.
        const JobReport bare = ask("bare-" + std::to_string(from),
            std::vector<float>(bed.begin() + static_cast<std::ptrdiff_t>(from * kMicrophoneRate),
                bed.begin() + static_cast<std::ptrdiff_t>((from + 5.0) * kMicrophoneRate)));
        EXPECT_EQ(bare.status, 11) << "the bed alone at " << from << " s";
        ASSERT_FALSE(bare.results.empty());
        EXPECT_EQ(bare.results[0].mediaGuid, "bed");
        EXPECT_NEAR(bare.results[0].time, from + 5.0, 0.1);

        const JobReport again = ask("loop-" + std::to_string(from), render("loop", from, 5.0));
        EXPECT_LT(again.status, 11) << "a literal repeat cannot tell its place, at " << from << " s";
        for (const MediaMatch& match : again.results) {
            EXPECT_EQ(match.mediaGuid, "loop") << "it is no doubt about the media";
            // Every clip ends before 30 s, so the remainder folds both places onto one: for the
            // clip from 20 s, 25 and 55 both give 25.
            EXPECT_NEAR(std::fmod(match.time, 30.0), from + 5.0, 0.1) << "either place is where it plays";
        }
    }
}

TEST(RecognizerRepeats, AtAnotherSpeedARepeatedBedIsStillFoundAtItsPlace)
{
    testing_support::TempFolder folder;
    Recognizer recognizer((folder.path() / "service.db").string());
    auto render = [](const std::string& guid, double from, double seconds) {
        return demo::Soundtrack(demo::SoundtrackSeed(guid)).Render(from, seconds, kMicrophoneRate);
    };
    // "bed" plays 30 s, then again under a quiet tune: the bed heard alone aligns with both nearly
    // as well, so a look at another speed finds it, but not by the margin that makes it exact.
    std::vector<float> soundtrack = render("bed", 0.0, 30.0);
    const std::vector<float> tune = render("tune", 0.0, 30.0);
    // Reads only the first 30 s, since the loop ends at the tune's length, while the vector grows
    // behind them. The sum is computed before push_back is entered, so a reallocation does no
    // harm.
    for (std::size_t n = 0; n < tune.size(); ++n)
        soundtrack.push_back(0.9f * soundtrack[n] + 0.1f * tune[n]);
    recognizer.IngestSamples("bed", soundtrack, kMicrophoneRate);
    recognizer.IngestSamples("other", render("other", 0.0, 60.0), kMicrophoneRate);

    int candidates = 0;
    for (double speed : { 1.02, 0.98, 25.0 / 24.0 })
        for (double from : { 4.0, 11.0, 19.0 }) {
            const std::string job = "bed-" + std::to_string(speed) + "-" + std::to_string(from);
            recognizer.CreateJob(job, At(0));
            // Takes 5 s times the speed of the media and plays it in 5 s. At 25/24 that is 5.208 s
            // of soundtrack, and an answer that counted only the clip's 5 s would be 0.208 s off,
            // outside the tolerance below.
            recognizer.AddChunk(
                job, 0, Wav(eval::ChangeSpeed(render("bed", from, 5.0 * speed), speed)), std::nullopt, At(5));
            const JobReport report = recognizer.Report(job, At(5));
            EXPECT_GT(report.status, 0) << "speed " << speed << " from " << from;
            ASSERT_FALSE(report.results.empty()) << "speed " << speed << " from " << from;
            EXPECT_EQ(report.results[0].mediaGuid, "bed");
            // The media moved on by the clip's length times the speed.
            EXPECT_NEAR(report.results[0].time, from + 5.0 * speed, 0.1)
                << "speed " << speed << " from " << from;
            candidates += report.status < 11;
        }
    // Exact answers are allowed above, but at least one has to fall short, or the fixture would
    // never reach the case where the two alignments lie too close together to be sure.
    EXPECT_GT(candidates, 0) << "none was short of exact: the bed does not test what it should";
}

// Which queries look at other speeds before the dense look: where neither of the first two looks
// names a candidate, any answer there spares the dense look; where neither names one above the
// weak status allowed, only an exact one does; with the order switched off, none.
TEST(RecognizerLookOrder, TheFirstTwoLooksDecideWhetherOtherSpeedsComeFirst)
{
    struct Case {
        int firstStatus;
        int closeStatus;
        bool on;
        int maxStatus;
        bool nowhere;
        bool weakly;
    };
    // The better of the two statuses decides: 1 and 3 exceed a limit of 2 although one of them is
    // low. With a limit of 0, weakly placed comes down to placed nowhere, and with the switch off
    // both are false whatever the statuses are.
    const std::vector<Case> cases {
        { 0, 0, true, 2, true, true },
        { 2, 0, true, 2, false, true },
        { 0, 2, true, 2, false, true },
        { 3, 0, true, 2, false, false },
        { 1, 3, true, 2, false, false },
        { 1, 1, true, 0, false, false },
        { 0, 0, true, 0, true, true },
        { 0, 0, false, 2, false, false },
        { 1, 1, false, 2, false, false },
    };
    for (const Case& c : cases) {
        RecognitionConfig config;
        config.speedLookBeforeDenseWherePlacedNowhere = c.on;
        config.speedLookBeforeDenseMaxStatus = c.maxStatus;
        const std::string what = "statuses " + std::to_string(c.firstStatus) + " and "
            + std::to_string(c.closeStatus) + (c.on ? ", up to " + std::to_string(c.maxStatus) : ", off");
        EXPECT_EQ(PlacedNowhere(c.firstStatus, c.closeStatus, config), c.nowhere) << what;
        EXPECT_EQ(PlacedWeakly(c.firstStatus, c.closeStatus, config), c.weakly) << what;
    }
}

// A query the first two looks place nowhere, as they place one heard at another speed, looks at
// other speeds before the dense look, and takes the dense look only where that finds nothing;
// switched off, every query takes the dense look first. The answers are the same either way.
TEST(RecognizerLookOrder, AQueryPlacedNowhereLooksAtOtherSpeedsBeforeTheDenseLook)
{
    const double speed = 25.0 / 24.0;
    const std::vector<std::uint8_t> faster = Wav(eval::ChangeSpeed(
        demo::Soundtrack(demo::SoundtrackSeed("film-a")).Render(20.0, 5.0 * speed, kMicrophoneRate), speed));
    const std::vector<std::uint8_t> noise = Wav(demo::PinkNoise(kMicrophoneRate * 5, 0.2, 3));
    struct Case {
        const char* what;
        // A reference, so the two clips above have to outlive the table; the cases that share a
        // clip do not copy it.
        const std::vector<std::uint8_t>& wav;
        bool beforeDense;
        std::vector<Look> taken; // in order, the close looks at trial speeds left out
        Look answered;
        std::string media;
    };
    // When nothing is found, the first look's empty answer is the one returned, even though later
    // looks ran. That is why the noise cases expect First as the look that answered.
    const std::vector<Case> cases {
        { "4.2 % fast", faster, true, { Look::First, Look::Close, Look::SpeedScan }, Look::SpeedClose,
            "film-a" },
        { "4.2 % fast, the dense look first", faster, false,
            { Look::First, Look::Close, Look::Dense, Look::SpeedScan }, Look::SpeedClose, "film-a" },
        { "pink noise", noise, true, { Look::First, Look::Close, Look::SpeedScan, Look::Dense }, Look::First,
            "" },
        { "pink noise, the dense look first", noise, false,
            { Look::First, Look::Close, Look::Dense, Look::SpeedScan }, Look::First, "" },
    };
    testing_support::TempFolder folder;
    for (const bool beforeDense : { true, false }) {
        RecognitionConfig config;
        config.speedLookBeforeDenseWherePlacedNowhere = beforeDense;
        // Each setting gets a database file of its own, so the second recogniser ingests into an
        // empty store and does not open what the first one wrote.
        Recognizer recognizer((folder.path() / (beforeDense ? "before.db" : "after.db")).string(), config);
        IngestCatalogue(recognizer);
        for (const Case& c : cases) {
            if (c.beforeDense != beforeDense)
                continue;
            const std::string job = std::string("job ") + c.what;
            recognizer.CreateJob(job, At(0));
            recognizer.AddChunk(job, 0, c.wav, std::nullopt, At(5));
            LookTrace trace;
            JobReport report;
            {
                // Covers the report alone, not the adding of the chunk, and is read before it
                // dies. The trace therefore holds the looks of exactly one query.
                const LookTraceRecorder recorder;
                report = recognizer.Report(job, At(5));
                trace = recorder.trace();
            }
            std::vector<Look> taken;
            for (const TracedLook& look : trace.looks)
                if (look.look != Look::SpeedClose)
                    taken.push_back(look.look);
            EXPECT_EQ(taken, c.taken) << c.what;
            ASSERT_TRUE(trace.answer.has_value()) << c.what;
            // The answer is an index into the full trace, not into the filtered list above, which
            // lacks the very SpeedClose look that answers the fast clip.
            EXPECT_EQ(trace.looks[*trace.answer].look, c.answered) << c.what;
            if (c.media.empty()) {
                EXPECT_EQ(report.status, 0) << c.what;
                continue;
            }
            ASSERT_FALSE(report.results.empty()) << c.what;
            EXPECT_EQ(report.results[0].mediaGuid, c.media) << c.what;
            // The clip holds 5 × 25/24 = 5.208 s of the film from 20 s on, so it ends at 25.208 s.
            EXPECT_NEAR(report.results[0].time, 20.0 + 5.0 * speed, 0.1) << c.what;
        }
    }
}

// Two voices of notes a quarter second long, far apart in pitch; with a shadow, each note also
// sounds 40 Hz higher and louder: another sound close enough to take the peak of every note from
// a wide neighbourhood (± 86 Hz), but not from a narrow one (± 22 Hz).
std::vector<float> Notes(std::uint64_t seed, double seconds, bool shadowed)
{
    // Only pitches are drawn from the generator, and the shadow draws nothing. One seed thus gives
    // the same notes with and without it, and a longer rendering begins with the notes of a
    // shorter one; the test below needs both to hide indexed notes.
    std::mt19937_64 random(seed);
    // The ranges leave 600 Hz between the voices, so a shadow 40 Hz above a low note stays far
    // from the high one.
    std::uniform_real_distribution<double> low(300.0, 1400.0), high(2000.0, 4000.0);
    const auto noteSamples = static_cast<std::size_t>(0.25 * kMicrophoneRate);
    std::vector<float> audio(static_cast<std::size_t>(seconds * kMicrophoneRate));
    constexpr double kTwoPi = 6.283185307179586;
    for (std::size_t start = 0; start < audio.size(); start += noteSamples) {
        const double pitches[] = { low(random), high(random) };
        // The bound cuts the last note short when the length is not a whole number of quarter
        // seconds.
        for (std::size_t n = start; n < std::min(audio.size(), start + noteSamples); ++n) {
            const double t = static_cast<double>(n) / kMicrophoneRate;
            for (double pitch : pitches) {
                // Time runs from the start of the audio and not of the note, so a sample depends
                // only on its position. Two notes at 0.15 and two shadows at 0.3 add up to at most
                // 0.9, which does not clip.
                audio[n] += static_cast<float>(0.15 * std::sin(kTwoPi * pitch * t));
                if (shadowed)
                    audio[n] += static_cast<float>(0.3 * std::sin(kTwoPi * (pitch + 40.0) * t));
            }
        }
    }
    return audio;
}

// The dense look is what finds a query whose every note another sound hides from the wider
// looks; without it, nothing is found.
TEST(RecognizerDenseLook, FindsNotesThatALouderSoundBesideThemHidesFromTheWiderLooks)
{
    constexpr double kSeconds = 60.0, kFrom = 20.0, kLength = 5.0;
    auto clip = [&](std::uint64_t seed, bool shadowed) {
        // Renders from the beginning and cuts off the first 20 s, because the pitches come from
        // the generator in order: starting at 20 s directly would give the notes of second 0.
        const std::vector<float> whole = Notes(seed, kFrom + kLength, shadowed);
        return std::vector<float>(
            whole.begin() + static_cast<std::ptrdiff_t>(kFrom * kMicrophoneRate), whole.end());
    };
    for (const bool dense : { false, true }) {
        testing_support::TempFolder folder;
        RecognitionConfig config;
        // A density of zero peaks per second turns the dense look off.
        if (!dense)
            config.denseLookPeaksPerSecond = 0.0;
        Recognizer recognizer((folder.path() / "service.db").string(), config);
        recognizer.IngestSamples("notes", Notes(1, kSeconds, false), kMicrophoneRate);
        recognizer.IngestSamples("other", Notes(2, kSeconds, false), kMicrophoneRate);
        auto ask = [&](const std::string& job, const std::vector<float>& audio) {
            recognizer.CreateJob(job, At(0));
            recognizer.AddChunk(job, 0, Wav(audio), std::nullopt, At(kLength));
            return recognizer.Report(job, At(kLength));
        };
        const std::string look = dense ? "with the dense look" : "without it";

        const JobReport bare = ask("bare", clip(1, false));
        // The control: without a shadow the clip is exact under both settings, so a failure of the
        // hidden clip comes from the shadow and not from the notes or the store.
        EXPECT_EQ(bare.status, 11) << look << ": the notes alone are found by the first look";

        const JobReport hidden = ask("hidden", clip(1, true));
        if (dense) {
            EXPECT_EQ(hidden.status, 11) << look;
            ASSERT_FALSE(hidden.results.empty()) << look;
            EXPECT_EQ(hidden.results[0].mediaGuid, "notes");
            EXPECT_NEAR(hidden.results[0].time, kFrom + kLength, 0.1);
        } else {
            // Checks the fixture itself. If the wider looks could find the shadowed notes, success
            // with the dense look on would prove nothing about that look.
            EXPECT_EQ(hidden.status, 0) << look << ": the fixture hides the notes from the wider looks";
        }

        const JobReport foreign = ask("foreign", clip(3, true));
        EXPECT_LT(foreign.status, 11) << look << ": notes never indexed";
    }
}

TEST(RecognizerJobs, AreForgottenAnHourAfterTheirLastChunk)
{
    testing_support::TempFolder folder;
    Recognizer recognizer((folder.path() / "service.db").string());
    recognizer.CreateJob("idle", At(1000));
    recognizer.CreateJob("active", At(1000));
    recognizer.AddChunk("active", 0, ClipWav("film-a", 1.0, 1.0), std::nullopt, At(1800));

    // The idle job never got a chunk, so its hour counts from its creation at 1000 s. At 4599 s it
    // is one second short and stays.
    recognizer.ForgetIdleJobs(At(1000 + 3599));
    EXPECT_EQ(recognizer.JobCount(), 2u);
    EXPECT_NO_THROW(recognizer.Report("idle", At(4599)));

    // Exactly an hour is enough, so the limit is inclusive. The report asked at 4599 s did not
    // renew the job either: only its creation and its chunks count, as the active job shows again
    // at 5400 s after being asked at 4600 s.
    recognizer.ForgetIdleJobs(At(1000 + 3600));
    EXPECT_EQ(recognizer.JobCount(), 1u);
    EXPECT_THROW(recognizer.Report("idle", At(4600)), UnknownJob);
    EXPECT_NO_THROW(recognizer.Report("active", At(4600)));

    recognizer.ForgetIdleJobs(At(1800 + 3600));
    EXPECT_EQ(recognizer.JobCount(), 0u);
    EXPECT_THROW(recognizer.Report("active", At(5400)), UnknownJob);
    EXPECT_THROW(
        recognizer.AddChunk("active", 1, ClipWav("film-a", 2.0, 1.0), std::nullopt, At(5400)), UnknownJob);
}

TEST(RecognizerStore, TheIndexSurvivesAReopen)
{
    testing_support::TempFolder folder;
    const std::string path = (folder.path() / "service.db").string();
    {
        Recognizer recognizer(path);
        IngestCatalogue(recognizer);
        EXPECT_EQ(recognizer.Stats().mediaCount, kMedia.size());
    }
    Recognizer reopened(path);
    for (const std::string& guid : kMedia)
        EXPECT_TRUE(reopened.HasMedia(guid)) << guid;
    EXPECT_FALSE(reopened.HasMedia("never-ingested"));
    // Four soundtracks of 90 s make 360 s; the second of slack allows for lengths rounded to whole
    // frames.
    EXPECT_NEAR(reopened.Stats().audioSeconds, kMedia.size() * kSoundtrackSeconds, 1.0);
    reopened.CreateJob("after-restart", At(0));
    reopened.AddChunk("after-restart", 0, ClipWav("episode-c", 70.0, 4.0, 10.0), std::nullopt, At(74));
    const JobReport report = reopened.Report("after-restart", At(74));
    EXPECT_EQ(report.status, 11);
    EXPECT_EQ(report.results[0].mediaGuid, "episode-c");
    EXPECT_NEAR(report.results[0].time, 74.0, 0.1);
}

TEST(RecognizerStore, FingerprintsMadeWithOtherSettingsAreNotUsed)
{
    testing_support::TempFolder folder;
    const std::string path = (folder.path() / "service.db").string();
    {
        Recognizer recognizer(path);
        IngestCatalogue(recognizer);
    }
    RecognitionConfig other;
    // One setting that shapes the fingerprints is enough to make the stored ones unusable. The
    // same file is opened, yet the media count as not ingested, so a caller that asks HasMedia
    // would ingest them again.
    other.fanOut += 1;
    Recognizer changed(path, other);
    EXPECT_FALSE(changed.HasMedia(kMedia[0]));
    EXPECT_EQ(changed.Stats().landmarkCount, 0u);
}

TEST(RecognizerStore, IngestingAMediaAgainReplacesItsSoundtrack)
{
    testing_support::TempFolder folder;
    const std::string path = (folder.path() / "service.db").string();
    // Returns the media found only for an exact match and an empty string for anything weaker, so
    // a leftover of a replaced soundtrack that still gives a faint candidate is not counted as a
    // find. The job id is passed in because each call needs a new one.
    auto findsAs = [](Recognizer& recognizer, const std::string& playing, const std::string& job) {
        recognizer.CreateJob(job, At(0));
        recognizer.AddChunk(job, 0, ClipWav(playing, 12.0, 5.0), std::nullopt, At(17));
        const JobReport report = recognizer.Report(job, At(17));
        return report.status == 11 ? report.results[0].mediaGuid : std::string();
    };
    const int rate = RecognitionConfig {}.analysisRate;
    auto soundtrackOf = [&](const std::string& guid) {
        return demo::Soundtrack(demo::SoundtrackSeed(guid)).Render(0.0, 30.0, rate);
    };
    {
        Recognizer recognizer(path);
        recognizer.IngestSamples("media", soundtrackOf("first-cut"), rate);
        EXPECT_EQ(findsAs(recognizer, "first-cut", "a"), "media");
        recognizer.IngestSamples("media", soundtrackOf("second-cut"), rate);
        EXPECT_EQ(findsAs(recognizer, "second-cut", "b"), "media");
        // The old soundtrack has to be gone, not merely outvoted: no other media could hide it
        // here, so an exact find would mean that its landmarks were still in the index.
        EXPECT_EQ(findsAs(recognizer, "first-cut", "c"), "");
        EXPECT_EQ(recognizer.Stats().mediaCount, 1u);
    }
    // Replacement has to reach the file as well. Landmarks dropped only in memory would come back
    // here and make the first cut findable again.
    Recognizer reopened(path);
    EXPECT_EQ(findsAs(reopened, "second-cut", "d"), "media");
    EXPECT_EQ(findsAs(reopened, "first-cut", "e"), "");
}

TEST(RecognizerStore, IngestsWavFilesOfCommonRatesMonoOrStereo)
{
    testing_support::TempFolder folder;
    Recognizer recognizer((folder.path() / "service.db").string());
    const auto soundtrack = demo::Soundtrack(demo::SoundtrackSeed("from-wav")).Render(0.0, 40.0, 48000);
    // The same soundtrack in both channels of a 48 kHz stereo file.
    std::vector<std::uint8_t> stereo = EncodeWav(soundtrack, 48000);
    // Keeps the 44-byte header of the mono file and then writes each 16-bit sample twice, once for
    // each channel. The loop moves in steps of two bytes so that a sample's bytes stay together.
    std::vector<std::uint8_t> interleaved(stereo.begin(), stereo.begin() + 44);
    for (std::size_t at = 44; at < stereo.size(); at += 2)
        interleaved.insert(interleaved.end(), { stereo[at], stereo[at + 1], stereo[at], stereo[at + 1] });
    // WAV header fields are little-endian, so the lowest byte goes first whatever the machine's
    // own byte order is.
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            interleaved[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    // The copied header still describes mono, so each field that depends on the channels is set
    // anew: 2 channels, 48000 × 4 = 192000 bytes a second, 4 bytes a frame. The 40 s are 1920000
    // frames, which gives 7680000 bytes of data and a RIFF size of 7680036, the file without its
    // first 8 bytes.
    interleaved[22] = 2;
    put32(28, 48000 * 4);
    interleaved[32] = 4;
    put32(40, static_cast<std::uint32_t>(interleaved.size() - 44));
    put32(4, static_cast<std::uint32_t>(interleaved.size() - 8));
    recognizer.IngestWav("from-wav", interleaved);
    // A reader that took the channels for one would count 80 s here, so the length shows that the
    // frames were read as stereo.
    EXPECT_NEAR(recognizer.Stats().audioSeconds, 40.0, 0.01);

    recognizer.CreateJob("job", At(0));
    recognizer.AddChunk("job", 0, ClipWav("from-wav", 22.0, 4.0), std::nullopt, At(26));
    const JobReport report = recognizer.Report("job", At(26));
    EXPECT_EQ(report.status, 11);
    EXPECT_NEAR(report.results[0].time, 26.0, 0.1);
    EXPECT_THROW(recognizer.IngestWav("broken", std::vector<std::uint8_t>(10, 0)), BadAudio);
    // A refused file must not leave an entry without audio behind.
    EXPECT_FALSE(recognizer.HasMedia("broken"));
}

TEST(RecognizerLimits, AJobHoldsNoMoreAudioThanItsCap)
{
    testing_support::TempFolder folder;
    RecognitionConfig config;
    config.maxJobSeconds = 5.0;
    Recognizer recognizer((folder.path() / "service.db").string(), config);
    recognizer.CreateJob("job", At(0));
    recognizer.AddChunk("job", 0, ClipWav("film-a", 0.0, 3.0), std::nullopt, At(3));
    // 3 s held and 3 s more would make 6 s, over the cap of 5, so the whole chunk is refused
    // instead of being cut to fit.
    EXPECT_THROW(recognizer.AddChunk("job", 1, ClipWav("film-a", 3.0, 3.0), std::nullopt, At(6)), BadAudio);
    // The same number with 2 s reaches exactly 5 s and is accepted. The cap is inclusive, and the
    // refused chunk counted neither towards the audio held nor as a used number.
    EXPECT_NO_THROW(recognizer.AddChunk("job", 1, ClipWav("film-a", 3.0, 2.0), std::nullopt, At(5)));
}

// The trace names every look a query took, in order, with the best candidate each left and the
// look whose answer was returned: a clean clip ends at the first look, a short noisy one needs
// the close look, noise goes on to the dense look and the scan of other speeds. A trace is kept
// only on the thread of a recorder that lives, and keeping one never changes the answer.
TEST_F(RecognizerTest, LookTraceNamesTheLooksAQueryTookAndTheOneThatAnswered)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> wav;
        std::vector<Look> taken;
        Look answered;
        std::string media; // what the answering look finds, empty for nothing
        double from;
    };
    const std::vector<Case> cases {
        { "a clean clip", ClipWav("film-a", 30.0, 5.0), { Look::First }, Look::First, "film-a", 30.0 },
        { "1.5 s at 0 dB", ClipWav("film-b", 20.0, 1.5, 0.0), { Look::First, Look::Close }, Look::Close,
            "film-b", 20.0 },
        { "pink noise", Wav(demo::PinkNoise(kMicrophoneRate * 5, 0.2, 3)),
            { Look::First, Look::Close, Look::SpeedScan, Look::Dense }, Look::First, "", 0.0 },
    };
    for (const Case& c : cases) {
        // The same clip runs once before any recorder exists, in a job of its own, as the answer
        // the traced run has to reproduce.
        const std::string untraced = NewJob();
        recognizer().AddChunk(untraced, 0, c.wav, std::nullopt, At(5));
        const JobReport plain = recognizer().Report(untraced, At(5));
        EXPECT_EQ(TracedLooks(), nullptr) << c.what;

        const LookTraceRecorder outer;
        LookTrace trace;
        JobReport report;
        {
            const LookTraceRecorder recorder;
            const std::string job = NewJob();
            recognizer().AddChunk(job, 0, c.wav, std::nullopt, At(5));
            report = recognizer().Report(job, At(5));
            trace = recorder.trace();
        }
        EXPECT_TRUE(outer.trace().looks.empty()) << c.what << ": an inner recorder keeps its query";

        EXPECT_EQ(report.status, plain.status) << c.what;
        ASSERT_EQ(report.results.size(), plain.results.size()) << c.what;
        for (std::size_t i = 0; i < report.results.size(); ++i) {
            EXPECT_EQ(report.results[i].mediaGuid, plain.results[i].mediaGuid) << c.what;
            EXPECT_DOUBLE_EQ(report.results[i].time, plain.results[i].time) << c.what;
        }

        std::vector<Look> taken;
        for (const TracedLook& look : trace.looks)
            taken.push_back(look.look);
        // Unlike the look-order test, nothing is filtered out here, so the noise case also states
        // that no trial speed was promising enough to get a close look.
        EXPECT_EQ(taken, c.taken) << c.what;
        ASSERT_TRUE(trace.answer.has_value()) << c.what;
        // Guards the index before it is used to pick the answering look.
        ASSERT_LT(*trace.answer, trace.looks.size()) << c.what;
        const TracedLook& answer = trace.looks[*trace.answer];
        EXPECT_EQ(answer.look, c.answered) << c.what;
        EXPECT_EQ(answer.status, report.status) << c.what << ": the answer's status as reported";
        EXPECT_EQ(answer.mediaGuid, c.media) << c.what;
        if (!c.media.empty()) {
            // The trace gives the second of the media where the clip starts, while a report gives
            // where the media is when asked; hence the comparison with 30.0 for the clean clip and
            // not with its end at 35.0.
            EXPECT_NEAR(answer.seconds, c.from, 0.15) << c.what;
            EXPECT_GT(answer.votes, answer.runnerUpVotes) << c.what;
        }
        // Every look but the last has to be short of exact, since an exact match ends the query.
        // Writing i + 1 on the left avoids subtracting from an unsigned size, which would wrap
        // round for an empty trace.
        for (std::size_t i = 0; i + 1 < trace.looks.size(); ++i)
            EXPECT_LT(trace.looks[i].status, 11) << c.what << ": a look went on from an exact match";
        for (const TracedLook& scan : trace.looks) {
            if (scan.look != Look::SpeedScan)
                continue;
            // The scan only collects votes for each speed and names no media; that is left to a
            // close look at the speed it picks.
            EXPECT_TRUE(scan.mediaGuid.empty()) << c.what;
            for (const auto& [speed, votes] : scan.scans) {
                // Normal speed has been covered by the looks before, so the scan leaves it out.
                // The 1e-9 lets the outermost speed pass when rounding puts it a hair beyond the
                // range.
                EXPECT_NE(speed, 1.0) << c.what;
                EXPECT_LE(std::abs(speed - 1.0), recognizer().config().speedSearchRange + 1e-9) << c.what;
                EXPECT_GE(votes, 0) << c.what;
            }
        }
    }
    EXPECT_EQ(TracedLooks(), nullptr);
}
