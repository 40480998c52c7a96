#include "service/recognition/SpeedTrial.h"
#include "service/recognition/Job.h"
#include "service/recognition/Landmarks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

using namespace service::recognition;

// A trial speed's close look is exact by a wider margin than the normal-speed looks, and only
// with votes that keep up with the audio heard. The cases are looks measured by the evaluation:
// a 10 s query of a foreign soundtrack lined up in key and tuning at +5 %, and the weakest true
// matches at other speeds on the real sets.
TEST(SpeedTrial, ExactNeedsTheWiderMarginAndVotesThatKeepUpWithTheAudio)
{
    struct Case {
        const char* what;
        int votes;
        int runnerUp;
        double seconds;
        bool exact;
    };
    const std::vector<Case> cases {
        { "foreign, alike in key and tuning, 10 s", 36, 10, 10.0, false },
        { "the same votes in 5 s", 36, 10, 5.0, true },
        { "weakest true 10 s match", 50, 14, 10.0, true },
        { "weakest true 3 s match", 33, 9, 3.0, true },
        { "below the speed look's votes", 29, 5, 3.0, false },
        { "below the speed look's lead", 40, 12, 3.0, false },
        { "a 30 s job at 4 votes a second", 120, 20, 30.0, true },
        { "a 30 s job below 4 votes a second", 110, 20, 30.0, false },
    };
    const RecognitionConfig config;
    for (const Case& c : cases) {
        Ranking ranking;
        ranking.candidates.push_back({ "a", c.votes, 100.0 });
        ranking.runnerUpVotes = c.runnerUp;
        EXPECT_EQ(ClearlyExactAtOtherSpeed(ranking, c.seconds, config), c.exact) << c.what;
    }
    EXPECT_FALSE(ClearlyExactAtOtherSpeed(Ranking {}, 5.0, config)) << "nothing found";
}

// The scan of a trial speed against the scans of speeds far from it. Eleven trials (-5 .. 5
// steps), apart beyond 3 steps; the middle one is the normal speed, never scanned.
TEST(SpeedTrial, ScanContrastSetsATrialsNeighboursAgainstTheFarSpeeds)
{
    struct Case {
        const char* what;
        std::vector<int> scans;
        int centre;
        double contrast;
    };
    const std::vector<Case> cases {
        { "a changed speed shows at its own", { 2, 3, 2, 4, 26, 9, 0, 3, 2, 10, 2 }, 4, 2.6 },
        { "a neighbour's scan counts as near", { 2, 3, 2, 4, 9, 26, 0, 3, 2, 5, 2 }, 4, 26.0 / 5 },
        { "chance is as likely at any speed", { 5, 6, 4, 6, 6, 5, 0, 5, 4, 5, 5 }, 4, 1.2 },
        { "a speed far from the real match", { 2, 91, 3, 4, 11, 2, 0, 3, 2, 4, 2 }, 9, 4.0 / 91 },
        { "the wrong one of two", { 2, 91, 3, 4, 11, 2, 0, 11, 2, 4, 2 }, 8, 11.0 / 91 },
        { "nothing far counts as one vote", { 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 0, 8.0 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ScanContrast(c.scans, c.centre, 3), c.contrast) << c.what;
}

// The trials looked at closely, from eleven scans (-5 .. 5 steps, the normal speed in the middle).
TEST(SpeedTrial, StepsToLookAtAreTheScansHighestMaximaWithTheirNeighbours)
{
    struct Case {
        const char* what;
        std::vector<int> scans;
        int peaks;
        std::vector<int> looked;
    };
    const std::vector<Case> cases {
        { "two maxima, the second beyond the first's reach", { 2, 3, 2, 4, 26, 9, 0, 3, 2, 10, 2 }, 2,
            { -1, -2, 4, 3, 5 } },
        { "one maximum asked for", { 2, 3, 2, 4, 26, 9, 0, 3, 2, 10, 2 }, 1, { -1, -2 } },
        { "a second maximum within the first's reach is not one", { 0, 0, 0, 0, 5, 0, 0, 5, 0, 0, 0 }, 2,
            { -1, -2 } },
        { "equal maxima: the faster of the nearest first", { 0, 0, 0, 5, 0, 0, 0, 5, 0, 0, 0 }, 2,
            { 2, 1, 3, -2, -3, -1 } },
        { "a maximum at the end of the range", { 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 9 }, 1, { 5, 4 } },
        { "nothing scanned", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 2, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepsToLookAt(c.scans, c.peaks, 3), c.looked) << c.what;
}

// The scan pairs the full fan-out up to 3 s of audio and fewer targets per anchor beyond, so its
// landmarks stay near a 3 s query's, never none.
TEST(SpeedTrial, TheScanOfALongerQueryPairsFewerTargetsPerAnchor)
{
    const RecognitionConfig config;
    const std::vector<std::pair<double, int>> cases { { 1.0, 4 }, { 3.0, 4 }, { 3.2, 4 }, { 4.0, 3 },
        { 5.0, 2 }, { 10.0, 1 }, { 60.0, 1 }, { 0.0, 4 } };
    for (const auto& [seconds, fanOut] : cases)
        EXPECT_EQ(ScanFanOut(seconds, config), fanOut) << seconds << " s";
}

// The scan's queries, paired at every trial speed by one pairing, are the close looks' queries
// at those speeds: each chunk's peaks moved and paired anew at the scan's fan-out, frames moved
// on by the audio before the chunk at that speed, a missing chunk counted as long as the next.
TEST(SpeedTrial, TheScansQueriesAreTheCloseQueriesAtEachSpeed)
{
    const RecognitionConfig config;
    std::mt19937 random(3);
    std::uniform_int_distribution<int> bin(5, 2040);
    std::uniform_real_distribution<float> binOffset(-0.5f, 0.5f);
    struct Chunk {
        int order;
        double seconds;
        double secondsBefore; // chunk 2 is missing, and counts as long as chunk 3
        std::vector<Peak> peaks;
    };
    std::vector<Chunk> chunks { { 0, 2.0, 0.0, {} }, { 1, 1.5, 2.0, {} }, { 3, 2.5, 6.0, {} } };
    Job job(config, TimePoint {});
    for (Chunk& chunk : chunks) {
        const auto frames = static_cast<int>(chunk.seconds * config.analysisRate / config.hopSize);
        for (int frame = 0; frame < frames; ++frame)
            for (int peak = static_cast<int>(random() % 4); peak > 0; --peak)
                chunk.peaks.push_back({ frame, bin(random), 10.0f, binOffset(random) });
        ChunkEvidence evidence;
        evidence.seconds = chunk.seconds;
        evidence.peaks = chunk.peaks;
        job.AddChunk(chunk.order, std::move(evidence));
    }
    const double framesPerSecond = static_cast<double>(config.analysisRate) / config.hopSize;
    const std::vector<double> speeds { 0.95, 0.998, 1.002, 1.042, 1.05 };
    for (const int fanOut : { 1, 2, 4 }) {
        RecognitionConfig pairingConfig = config;
        pairingConfig.fanOut = fanOut;
        const Landmarks pairing(pairingConfig);
        const std::vector<std::vector<Landmark>> scanned = job.CombinedCloseQueries(speeds, fanOut);
        ASSERT_EQ(scanned.size(), speeds.size());
        for (std::size_t i = 0; i < speeds.size(); ++i) {
            std::vector<Landmark> expected;
            for (const Chunk& chunk : chunks) {
                const auto shift = static_cast<std::uint32_t>(
                    std::llround(chunk.secondsBefore * framesPerSecond * speeds[i]));
                for (const Landmark& landmark : pairing.PairAtSpeed(chunk.peaks, speeds[i]))
                    expected.push_back({ landmark.hash, landmark.frame + shift });
            }
            ASSERT_GT(expected.size(), 100u);
            auto same = [](const std::vector<Landmark>& x, const std::vector<Landmark>& y) {
                return std::equal(
                    x.begin(), x.end(), y.begin(), y.end(), [](const Landmark& p, const Landmark& q) {
                        return p.hash == q.hash && p.frame == q.frame;
                    });
            };
            EXPECT_TRUE(same(scanned[i], expected)) << "speed " << speeds[i] << ", fan-out " << fanOut;
            EXPECT_TRUE(same(job.CombinedCloseQuery(speeds[i], fanOut), expected))
                << "speed " << speeds[i] << ", fan-out " << fanOut;
        }
    }
}

// The scan reads every other trial first, then the trials beside its maxima until none is left
// that would be looked at closely, or beside one, unread. Eleven trials (-5 .. 5 steps), two
// maxima, apart beyond 3 steps; unread trials scan as nothing.
TEST(SpeedTrial, TheScanReadsTheTrialsBesideItsMaximaUntilNoneIsLeft)
{
    EXPECT_EQ(FirstStepsToScan(5, 2), (std::vector<int> { -4, -2, 2, 4 }));
    EXPECT_EQ(FirstStepsToScan(5, 1), (std::vector<int> { -5, -4, -3, -2, -1, 1, 2, 3, 4, 5 }));
    EXPECT_EQ(FirstStepsToScan(5, 3), (std::vector<int> { -3, 3 }));
    // Steps read first besides the every-th, as where 25/24 falls, kept in the range.
    EXPECT_EQ(FirstStepsToScan(5, 2, std::vector<int> { 3, -4, 7 }), (std::vector<int> { -4, -2, 2, 3, 4 }));

    auto readAt = [](std::initializer_list<int> steps) {
        std::vector<bool> read(11, false);
        read[5] = true; // the normal speed
        for (int step : steps)
            read[static_cast<std::size_t>(step + 5)] = true;
        return read;
    };
    struct Case {
        const char* what;
        std::vector<int> scans;
        std::vector<bool> read;
        std::vector<int> next;
    };
    const std::vector<Case> cases {
        { "beside a maximum", { 0, 3, 0, 2, 0, 0, 0, 20, 0, 4, 0 }, readAt({ -4, -2, 2, 4 }),
            { 1, 3, -5, -3 } },
        { "a maximum moved to a trial read second", { 0, 3, 2, 2, 1, 0, 5, 20, 30, 4, 0 },
            readAt({ -4, -3, -2, -1, 1, 2, 3, 4 }), { 5, -5 } },
        { "every trial read", { 1, 3, 2, 2, 1, 0, 5, 20, 30, 4, 2 },
            readAt({ -5, -4, -3, -2, -1, 1, 2, 3, 4, 5 }), {} },
        { "nothing scanned", std::vector<int>(11, 0), readAt({ -4, -2, 2, 4 }), {} },
        { "beside the normal speed, never scanned", { 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0 },
            readAt({ -4, -2, 2, 4 }), { -3, -1 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepsToScanNext(c.scans, c.read, 2, 3), c.next) << c.what;
}
