#include "service/recognition/Matcher.h"
#include "service/recognition/Index.h"
#include "service/recognition/Job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

using namespace service::recognition;

namespace {

constexpr int kMediaFrames = 4000;
constexpr std::uint32_t kQueryFrames = 100;

// A query of distinct hashes, one every frame; the index is made of placements of its first few
// landmarks, so each placement is an alignment with exactly that many votes.
std::vector<Landmark> Query(int landmarks)
{
    std::vector<Landmark> query;
    for (int i = 0; i < landmarks; ++i)
        query.push_back(
            { static_cast<std::uint32_t>(1000 + i), static_cast<std::uint32_t>(i) % kQueryFrames });
    return query;
}

// A media of kMediaFrames frames made of `landmarks`.
Fingerprint MediaOf(std::vector<Landmark> landmarks = {})
{
    Fingerprint fingerprint;
    fingerprint.frameCount = kMediaFrames;
    fingerprint.seconds = kMediaFrames * 0.05;
    fingerprint.landmarks = std::move(landmarks);
    return fingerprint;
}

// Three media "a", "b" and "c" one after the other, for the tests of counting offsets: only where
// the offsets fall matters, not the landmarks. a, b and c are their first frames.
struct ThreeMedia {
    explicit ThreeMedia(const RecognitionConfig& config)
        : index(config)
    {
        for (const std::string media : { "a", "b", "c" })
            index.Add(media, MediaOf({ { 7, 0 } }));
        index.Freeze();
        a = index.Find("a")->firstFrame;
        b = index.Find("b")->firstFrame;
        c = index.Find("c")->firstFrame;
    }
    Index index;
    std::uint32_t a { 0 }, b { 0 }, c { 0 };
};

// Offsets and more of them.
std::vector<std::uint32_t> With(std::vector<std::uint32_t> values, const std::vector<std::uint32_t>& more)
{
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

struct Placement {
    std::string media;
    std::uint32_t at; // frame of the media where the query's frame 0 falls
    int votes; // how many of the query's landmarks are there
    int from { 0 }; // the first of them
};

struct Outcome {
    int status { 0 };
    std::string media;
    double framesIntoMedia { 0.0 };
};

// Ranks the query against media "a" and "b" holding the placements, unrestricted or restricted
// to "a". With `otherLook`, a second look made of those landmarks is ranked as well, and the
// first one's same-media rivals are told apart from its best with the two.
Ranking Rank(const std::vector<Placement>& placements, bool restrictToA = false,
    const std::optional<std::vector<Landmark>>& otherLook = std::nullopt)
{
    const RecognitionConfig config;
    const std::vector<Landmark> query = Query(150);
    Index index(config);
    for (const std::string media : { "a", "b" }) {
        Fingerprint fingerprint = MediaOf();
        for (const Placement& placement : placements)
            if (placement.media == media)
                for (int i = placement.from; i < placement.from + placement.votes; ++i)
                    fingerprint.landmarks.push_back({ query[static_cast<std::size_t>(i)].hash,
                        placement.at + query[static_cast<std::size_t>(i)].frame });
        index.Add(media, fingerprint);
    }
    index.Freeze();
    const Matcher matcher(index, config);
    const IndexedMedia* restriction = restrictToA ? index.Find("a") : nullptr;
    Ranking ranking = matcher.Rank(
        matcher.Vote(query, restriction, std::numeric_limits<std::size_t>::max()), restriction);
    if (otherLook) {
        const Ranking other = matcher.Rank(
            matcher.Vote(*otherLook, restriction, std::numeric_limits<std::size_t>::max()), restriction);
        matcher.TellRivalsApart(ranking, query, 0, other, *otherLook, 0);
    }
    return ranking;
}

// The job status a ranking gives, and its best candidate.
Outcome Judge(const Ranking& ranking)
{
    const RecognitionConfig config;
    const Job job(config, TimePoint {});
    Outcome outcome { job.Status(ranking) };
    if (!ranking.candidates.empty()) {
        outcome.media = ranking.candidates.front().mediaGuid;
        outcome.framesIntoMedia = ranking.candidates.front().framesIntoMedia;
    }
    return outcome;
}

// Every case here answers media "a" at frame 500, the true place: exact or as a candidate.
void ExpectAtTheTruePlace(const Outcome& outcome, bool exact, const char* what)
{
    if (exact)
        EXPECT_EQ(outcome.status, 11) << what;
    else
        EXPECT_TRUE(outcome.status > 0 && outcome.status < 11) << what << ": status " << outcome.status;
    EXPECT_EQ(outcome.media, "a") << what;
    EXPECT_NEAR(outcome.framesIntoMedia, 500.0, 0.5) << what;
}

} // namespace

// A passage played again in the same media (a loop, a chorus) is no doubt about the media: when
// that second alignment stands far above everything in other media, a smaller lead over it is
// enough to name the place. An alignment of chance, as high in one media as in any other, keeps
// the full lead an exact match asks for.
TEST(MatcherRunnerUp, APassagePlayedAgainNeedsALeadOfOneAndAHalfChanceOfTwo)
{
    struct Case {
        const char* what;
        std::vector<Placement> placements;
        bool restrictToA;
        int status; // 11 exact, -1 a candidate below exact
    };
    const std::vector<Case> cases {
        { "played again, a lead of 1.7", { { "a", 500, 60 }, { "a", 2500, 36 }, { "b", 900, 5 } }, false,
            11 },
        { "played again, a lead of 1.3", { { "a", 500, 60 }, { "a", 2500, 46 }, { "b", 900, 5 } }, false,
            -1 },
        // Too few votes to tell the two places of a repeat apart by a lead of 1.7.
        { "played again, 40 votes", { { "a", 500, 40 }, { "a", 2500, 24 }, { "b", 900, 5 } }, false, -1 },
        // The same-media runner-up is only 3 times the other media's best: chance, not a repeat.
        { "chance, a lead of 1.7", { { "a", 500, 60 }, { "a", 2500, 36 }, { "b", 900, 12 } }, false, -1 },
        { "chance, a lead of 2.1", { { "a", 500, 60 }, { "a", 2500, 28 }, { "b", 900, 12 } }, false, 11 },
        // Searching one media, there is no other media that a repeat could stand above.
        { "restricted, a lead of 1.7", { { "a", 500, 60 }, { "a", 2500, 36 }, { "b", 900, 5 } }, true, -1 },
    };
    for (const Case& c : cases) {
        ExpectAtTheTruePlace(Judge(Rank(c.placements, c.restrictToA)), c.status == 11, c.what);
    }
}

// The lead over a passage played again stands only where another look at the query puts its best
// alignment at the same place; elsewhere, or with nothing found, the runner-up counts as chance.
TEST(MatcherRunnerUp, ALeadOverAPassagePlayedAgainNeedsTheOtherLookAtTheSamePlace)
{
    const std::vector<Placement> repeat { { "a", 500, 60 }, { "a", 2500, 36 }, { "b", 900, 5 } };
    ASSERT_EQ(Judge(Rank(repeat)).status, 11);
    const int distinct = RecognitionConfig {}.distinctPeakFrames;
    const double lead = RecognitionConfig {}.repeatConfirmLead;

    Ranking agreed = Rank(repeat);
    ConfirmPlayedAgain(agreed, Rank({ { "a", 503, 90 }, { "a", 2500, 70 } }), distinct, lead);
    EXPECT_EQ(Judge(agreed).status, 11) << "the other look 3 frames away";

    Ranking otherPass = Rank(repeat);
    ConfirmPlayedAgain(otherPass, Rank({ { "a", 500, 70 }, { "a", 2500, 90 } }), distinct, lead);
    const Outcome demoted = Judge(otherPass);
    EXPECT_TRUE(demoted.status > 0 && demoted.status < 11) << "status " << demoted.status;
    EXPECT_NEAR(demoted.framesIntoMedia, 500.0, 0.5) << "still the best candidate, below exact";

    Ranking level = Rank(repeat);
    ConfirmPlayedAgain(level, Rank({ { "a", 500, 90 }, { "a", 2500, 88 } }), distinct, lead);
    EXPECT_LT(Judge(level).status, 11) << "the other look finds the two passes level";

    Ranking nothing = Rank(repeat);
    ConfirmPlayedAgain(nothing, Ranking {}, distinct, lead);
    EXPECT_LT(Judge(nothing).status, 11);

    // A lead that needs no discount for the repeat keeps its exact match whatever the other look.
    Ranking chance = Rank({ { "a", 500, 60 }, { "a", 2500, 28 }, { "b", 900, 12 } });
    ConfirmPlayedAgain(chance, Ranking {}, distinct, lead);
    EXPECT_EQ(Judge(chance).status, 11);
}

// Offsets are counted in offset order whatever their number and spread: the few thousand of a
// speed scan and the tens of thousands of a look at the normal speed, a true alignment's votes
// crowding a few offsets among chance ones across the timeline, all within one media's stretch,
// at the top of the 32-bit range, or just a few; ties and neighbours on either side of a radix
// digit's edge, most of them in one digit, both ends of the range, and either side of the count
// from which the sort takes 12 bits a pass instead of 8.
TEST(MatcherVote, CountsOffsetsInOffsetOrder)
{
    std::mt19937 random(7);
    auto spread = [&](std::size_t count, std::uint32_t from, std::uint32_t to) {
        std::uniform_int_distribution<std::uint32_t> pick(from, to);
        std::vector<std::uint32_t> values(count);
        for (std::uint32_t& value : values)
            value = pick(random);
        return values;
    };
    auto withAlignment = [&](std::vector<std::uint32_t> values, std::uint32_t at, int votes) {
        for (int i = 0; i < votes; ++i)
            values.push_back(at + static_cast<std::uint32_t>(i % 3));
        std::shuffle(values.begin(), values.end(), random);
        return values;
    };
    constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
    // Edges of 1 024 frames, each with the offsets just below and above it, twice or three times.
    std::vector<std::uint32_t> edges;
    for (std::uint32_t edge = 1024; edges.size() + 8 <= 1024; edge += 1024 * 37)
        for (std::uint32_t offset : { edge - 1, edge, edge, edge + 1, edge - 1, edge + 1, edge, edge - 2 })
            edges.push_back(offset);
    while (edges.size() < 1024)
        edges.push_back((1u << 20) - 1);
    std::shuffle(edges.begin(), edges.end(), random);
    std::vector<std::uint32_t> ends = spread(500, 0, 100);
    for (std::uint32_t offset : spread(500, top - 100, top))
        ends.push_back(offset);
    std::shuffle(ends.begin(), ends.end(), random);
    const std::vector<std::pair<const char*, std::vector<std::uint32_t>>> cases {
        { "none", {} },
        { "one", { 42 } },
        { "all zero", std::vector<std::uint32_t>(300, 0) },
        { "two values far apart", { top, 0, top, 0, 5 } },
        { "a scan's chance over the timeline", spread(2000, 16384, 10'000'000) },
        { "an alignment among a look's chance",
            withAlignment(spread(40000, 16384, 10'000'000), 5'000'000, 400) },
        { "one media's stretch", withAlignment(spread(20000, 700'000, 760'000), 730'000, 90) },
        { "at the top of the range", withAlignment(spread(30000, top - 5000, top), top - 2, 50) },
        { "ties and neighbours at digits' edges", edges },
        { "most in one digit", withAlignment(spread(600, 0, 1u << 20), 5000, 900) },
        { "a speed trial's at the top of the range",
            withAlignment(spread(2000, top - 5000, top), top - 2, 50) },
        { "both ends of the range", ends },
        { "a byte a pass, the most", withAlignment(spread(973, 16384, 10'000'000), 77'777, 50) },
        { "12 bits a pass, the fewest", withAlignment(spread(974, 16384, 10'000'000), 77'777, 50) },
        { "a speed's close look", withAlignment(spread(10000, 16384, 10'000'000), 4'321'000, 200) },
        { "many of one offset", std::vector<std::uint32_t>(5000, 123456) },
    };
    for (const auto& [what, values] : cases) {
        std::vector<std::uint32_t> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        std::vector<OffsetVotes> expected;
        for (std::uint32_t value : sorted) {
            if (!expected.empty() && expected.back().offset == value)
                ++expected.back().count;
            else
                expected.push_back({ value, 1 });
        }
        std::vector<std::uint32_t> offsets = values;
        const std::vector<OffsetVotes> counted = Matcher::CountOffsets(offsets);
        ASSERT_EQ(counted.size(), expected.size()) << what;
        for (std::size_t i = 0; i < counted.size(); ++i) {
            EXPECT_EQ(counted[i].offset, expected[i].offset) << what << " at " << i;
            EXPECT_EQ(counted[i].count, expected[i].count) << what << " at " << i;
        }
    }
}

// Landmarks are read rarest hash first until the next would overrun the budget; ties go in query
// order. Each landmark of these queries sits at its own offset, so the offsets counted say which
// landmarks were read. The second index has hashes common enough to be ordered apart from the
// rare ones.
TEST(MatcherVote, ReadsTheRarestHashesFirstWithinTheBudget)
{
    struct Case {
        std::size_t budget;
        std::vector<std::uint32_t> hashesRead;
    };
    struct Set {
        std::vector<std::pair<std::uint32_t, int>> copiesOfHash; // in the index
        std::vector<Landmark> query;
        std::vector<Case> cases;
    };
    const std::vector<Set> sets {
        // hash 1 once, hash 2 twice, hash 3 three times, hash 4 twice, hash 5 in no media.
        { { { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 2 } }, { { 3, 0 }, { 4, 0 }, { 5, 0 }, { 2, 0 }, { 1, 0 } },
            {
                { 0, {} },
                { 1, { 1 } },
                { 2, { 1 } }, // of the two hashes with 2 postings, hash 4 comes first in the query
                { 3, { 1, 4 } },
                { 5, { 1, 4, 2 } },
                { 7, { 1, 4, 2 } }, // hash 3 would be the 8th posting
                { 8, { 1, 4, 2, 3 } },
                { 1000, { 1, 4, 2, 3 } },
            } },
        { { { 6, 300 }, { 7, 300 }, { 8, 256 }, { 9, 255 }, { 10, 2 } },
            { { 7, 0 }, { 6, 0 }, { 8, 0 }, { 9, 0 }, { 10, 0 } },
            {
                { 256, { 10 } },
                { 257, { 10, 9 } },
                { 512, { 10, 9 } }, // hash 8 would be the 513th posting
                { 513, { 10, 9, 8 } },
                { 1000, { 10, 9, 8, 7 } }, // of the two with 300, hash 7 comes first in the query
                { 1112, { 10, 9, 8, 7 } },
                { 1113, { 10, 9, 8, 7, 6 } },
            } },
    };
    const RecognitionConfig config;
    for (const Set& set : sets) {
        Index index(config);
        Fingerprint fingerprint = MediaOf();
        for (const auto& [hash, copies] : set.copiesOfHash)
            for (int copy = 0; copy < copies; ++copy)
                fingerprint.landmarks.push_back({ hash, static_cast<std::uint32_t>(12 * copy + hash) });
        index.Add("a", fingerprint);
        index.Freeze();
        const Matcher matcher(index, config);
        for (const Case& c : set.cases) {
            std::vector<std::uint32_t> expected;
            for (std::uint32_t hash : c.hashesRead)
                for (std::uint32_t at : index.Postings(hash))
                    expected.push_back(at);
            std::sort(expected.begin(), expected.end());
            std::vector<std::uint32_t> counted;
            for (const OffsetVotes& votes : matcher.Vote(set.query, nullptr, c.budget)) {
                EXPECT_EQ(votes.count, 1u) << "budget " << c.budget;
                counted.push_back(static_cast<std::uint32_t>(votes.offset));
            }
            EXPECT_EQ(counted, expected) << "budget " << c.budget;
        }
    }
}

// A scan of trial speeds compares only the best alignment's votes: TopVotes must say what Rank's
// first candidate does, restricted or not, with offsets in the gaps between media and the best
// alignment in the media a restriction leaves out.
TEST(MatcherVote, TopVotesIsRanksFirstCandidate)
{
    const RecognitionConfig config;
    const std::vector<Landmark> query = Query(100);
    Index index(config);
    for (const auto& [media, placements] :
        std::vector<std::pair<std::string, std::vector<std::pair<std::uint32_t, int>>>> {
            { "a", { { 500, 60 }, { 2500, 12 } } }, { "b", { { 900, 45 } } }, { "c", { { 100, 3 } } } }) {
        Fingerprint fingerprint = MediaOf();
        for (const auto& [at, votes] : placements)
            for (int i = 0; i < votes; ++i)
                fingerprint.landmarks.push_back({ query[static_cast<std::size_t>(i)].hash,
                    at + query[static_cast<std::size_t>(i)].frame });
        index.Add(media, fingerprint);
    }
    // The same query with its frames moved on: "a"'s best alignment then falls before the
    // timeline's first media, in no media at all, and "c"'s in the gap "b" owns.
    std::vector<Landmark> early = query;
    for (Landmark& landmark : early)
        landmark.frame += 9000;
    index.Freeze();

    struct Case {
        const char* what;
        std::span<const Landmark> query;
        const char* restriction;
        int minVotes;
    };
    const std::vector<Case> cases {
        { "unrestricted", query, nullptr, 1 },
        { "restricted to the second best", query, "a", 1 },
        { "restricted to a media with few votes", query, "c", 1 },
        { "restricted, below the least a candidate needs", query, "c", 8 },
        { "the best alignment in no media", early, nullptr, 1 },
        { "the best alignment in no media, restricted", early, "a", 1 },
    };
    for (const Case& c : cases) {
        RecognitionConfig caseConfig = config;
        caseConfig.candidateMinVotes = c.minVotes;
        const Matcher matcher(index, caseConfig);
        const IndexedMedia* restriction = c.restriction ? index.Find(c.restriction) : nullptr;
        const auto votes = matcher.Vote(c.query, restriction, std::numeric_limits<std::size_t>::max());
        const Ranking ranking = matcher.Rank(votes, restriction);
        const int top = ranking.candidates.empty() ? 0 : ranking.candidates.front().votes;
        EXPECT_EQ(matcher.TopVotes(votes, restriction), top) << c.what;
        EXPECT_EQ(
            matcher.TopVotesOf(
                matcher.Offsets(c.query, restriction, std::numeric_limits<std::size_t>::max()), restriction),
            top)
            << c.what;
    }
}

// TopVotesOf, which never counts the offsets, says what TopVotes says of their counts: windows
// that overlap, ties between media, offsets stacked on one frame, a best window whose offsets
// lie in no media, and at the ends of the timeline; and for the offsets it sorts as those with
// company, offsets alone that share their low bits with others, a window across the wrap of
// the low bits, more with company than a small sort takes, at every tolerance.
TEST(MatcherVote, TopVotesOfTheOffsetsIsTopVotesOfTheirCounts)
{
    const RecognitionConfig config;
    const ThreeMedia media(config);
    const Index& index = media.index;
    const std::uint32_t a = media.a, b = media.b, c = media.c;
    std::mt19937 random(5);
    auto chance = [&](std::size_t count) {
        std::uniform_int_distribution<std::uint32_t> pick(a, c + kMediaFrames);
        std::vector<std::uint32_t> values(count);
        for (std::uint32_t& value : values)
            value = pick(random);
        return values;
    };
    std::vector<std::uint32_t> crowd = chance(1000);
    for (std::uint32_t i = 0; i < 300; ++i)
        crowd.push_back(b + 100 + (i * 7) % 23);
    struct Case {
        const char* what;
        std::vector<std::uint32_t> offsets;
        const char* restriction;
    };
    const std::vector<Case> cases {
        { "none", {}, nullptr },
        { "chance alone", chance(3000), nullptr },
        { "overlapping windows", With(chance(2000), { a + 10, a + 11, a + 12, a + 13, a + 12, a + 14 }),
            nullptr },
        { "a tie between media", With(chance(500), { a + 50, a + 51, a + 52, b + 50, b + 51, b + 52 }),
            nullptr },
        { "a tie, restricted to the later",
            With(chance(500), { a + 50, a + 51, a + 52, b + 50, b + 51, b + 52 }), "b" },
        { "stacked on one frame", With(chance(1000), { c + 9, c + 9, c + 9, c + 9, c + 10 }), nullptr },
        { "the best in no media", With(chance(400), { 1, 1, 1, 2, 2, 3 }), nullptr },
        { "the best in no media, restricted", With(chance(400), { 1, 1, 1, 2, 2, 3 }), "a" },
        { "at the timeline's start", { 0, 0, 1, 1, 2 }, nullptr },
        { "restricted, the best elsewhere", With(chance(5000), { b + 70, b + 70, b + 71, b + 72, b + 72 }),
            "c" },
        // Four offsets look at 256 positions of low bits: these share theirs, or neighbour one.
        { "alone, sharing low bits", { a + 5, a + 5 + 512, a + 5 + 1024, a + 6 + 2048 }, nullptr },
        // Two offsets look at 128 positions: the last and the first.
        { "a window across the low bits' wrap", { (a / 128 + 2) * 128 - 1, (a / 128 + 2) * 128 }, nullptr },
        { "more with company than a small sort takes", crowd, nullptr },
        { "at the top of the offsets", { 0xFFFFFFFFu, 0xFFFFFFFEu, 0, a + 1 }, nullptr },
    };
    for (const int tolerance : { 0, 1, 2, 3 })
        for (const int minVotes : { 1, 3 }) {
            RecognitionConfig caseConfig = config;
            caseConfig.candidateMinVotes = minVotes;
            caseConfig.alignmentToleranceFrames = tolerance;
            const Matcher matcher(index, caseConfig);
            for (const Case& testCase : cases) {
                const IndexedMedia* restriction
                    = testCase.restriction ? index.Find(testCase.restriction) : nullptr;
                std::vector<std::uint32_t> offsets = testCase.offsets;
                const int expected = matcher.TopVotes(Matcher::CountOffsets(offsets), restriction);
                EXPECT_EQ(matcher.TopVotesOf(testCase.offsets, restriction), expected)
                    << testCase.what << ", at least " << minVotes << ", tolerance " << tolerance;
            }
        }
}

// The runners-up Rank reads from each media's run of offsets are what every offset says: the
// strongest same-media alignment apart from the best (the first of equals), the strongest in
// another media, never one within distinctPeakFrames of the best, which the gap between two
// media puts in the other one when the best lies at the gap's middle; restricted, none elsewhere;
// with windows of one distinct offset either side or of several.
TEST(MatcherRunnerUp, RankReadsTheRunnersUpEveryOffsetGives)
{
    const RecognitionConfig config;
    const ThreeMedia media(config);
    const Index& index = media.index;
    const IndexedMedia& a = *index.Find("a");
    const IndexedMedia& b = *index.Find("b");
    const std::int64_t middle = a.firstFrame + a.frameCount + config.mediaGapFrames / 2; // b owns it
    std::mt19937 random(3);
    auto chance = [&](std::size_t count) {
        std::uniform_int_distribution<std::int64_t> pick(
            a.firstFrame, index.Find("c")->firstFrame + kMediaFrames);
        std::uniform_int_distribution<std::uint32_t> votes(1, 3);
        std::map<std::int64_t, std::uint32_t> offsets;
        for (std::size_t i = 0; i < count; ++i)
            offsets[pick(random)] += votes(random);
        return offsets;
    };
    auto with = [](std::map<std::int64_t, std::uint32_t> offsets,
                    std::initializer_list<std::pair<std::int64_t, std::uint32_t>> more) {
        for (const auto& [offset, count] : more)
            offsets[offset] = count;
        return offsets;
    };
    struct Case {
        const char* what;
        std::map<std::int64_t, std::uint32_t> offsets;
        const char* restriction;
    };
    const std::vector<Case> cases {
        { "chance", chance(3000), nullptr },
        { "a best in a, equals elsewhere in a",
            with(chance(2000),
                { { a.firstFrame + 900, 40 }, { a.firstFrame + 2000, 12 }, { a.firstFrame + 3000, 12 } }),
            nullptr },
        { "the best at the gap's middle, b's offsets just after it",
            with(
                chance(1000), { { middle - 2, 50 }, { middle, 30 }, { middle + 6, 30 }, { middle + 40, 9 } }),
            nullptr },
        { "the best at the gap's middle, b's offsets on both sides",
            with(chance(1000),
                { { middle - 30, 8 }, { middle - 1, 50 }, { middle + 3, 45 }, { middle + 60, 7 } }),
            nullptr },
        { "restricted to b", with(chance(2000), { { b.firstFrame + 100, 30 }, { a.firstFrame + 100, 60 } }),
            "b" },
    };
    // Wider tolerances put several distinct offsets in one window.
    for (const int tolerance : { 1, 3 }) {
        RecognitionConfig caseConfig = config;
        caseConfig.alignmentToleranceFrames = tolerance;
        const Matcher matcher(index, caseConfig);
        for (const Case& c : cases) {
            std::vector<OffsetVotes> votes;
            for (const auto& [offset, count] : c.offsets)
                votes.push_back({ offset, count });
            const IndexedMedia* restriction = c.restriction ? index.Find(c.restriction) : nullptr;
            const Ranking ranking = matcher.Rank(votes, restriction);

            // Every offset, as the runners-up are defined.
            auto score = [&](std::int64_t at) {
                int sum = 0;
                for (const OffsetVotes& vote : votes)
                    if (std::abs(vote.offset - at) <= tolerance)
                        sum += static_cast<int>(vote.count);
                return sum;
            };
            auto counts = [&](const OffsetVotes& vote) {
                const IndexedMedia* owner = index.Owner(vote.offset);
                return owner && (!restriction || owner == restriction);
            };
            std::int64_t best = 0;
            int bestScore = 0;
            for (const OffsetVotes& vote : votes)
                if (counts(vote) && score(vote.offset) > bestScore) {
                    bestScore = score(vote.offset);
                    best = vote.offset;
                }
            int same = 0, other = 0;
            std::int64_t sameAt = 0;
            for (const OffsetVotes& vote : votes) {
                const IndexedMedia* owner = index.Owner(vote.offset);
                if (!owner || std::abs(vote.offset - best) <= config.distinctPeakFrames)
                    continue;
                if (owner == index.Owner(best)) {
                    if (score(vote.offset) > same)
                        sameAt = vote.offset;
                    same = std::max(same, score(vote.offset));
                } else if (!restriction)
                    other = std::max(other, score(vote.offset));
            }
            EXPECT_EQ(ranking.bestOffset, best) << c.what << ", tolerance " << tolerance;
            EXPECT_EQ(ranking.sameMediaRunnerUpVotes, same) << c.what << ", tolerance " << tolerance;
            EXPECT_EQ(ranking.sameMediaRunnerUpOffset, sameAt) << c.what << ", tolerance " << tolerance;
            EXPECT_EQ(ranking.otherMediaRunnerUpVotes, other) << c.what << ", tolerance " << tolerance;
        }
    }
}

// RankOf leaves the offsets alone within the tolerance out of its counts unless one of them
// could change the ranking: every field is what Rank gives for the counts of them all. Runners-up
// of one vote, found only among the offsets alone, in the best's media (the first of them) or
// in another; one vote with company and a lower one alone; nothing but offsets alone; ties;
// offsets alone near the best in the next media; in no media; restricted; and settings under
// which an offset alone could be a candidate or a rival.
TEST(MatcherRunnerUp, RankOfTheOffsetsIsRankOfTheirCounts)
{
    const RecognitionConfig config;
    const ThreeMedia media(config);
    const Index& index = media.index;
    const std::uint32_t a = media.a, b = media.b, c = media.c;
    const std::uint32_t gapMiddle = a + kMediaFrames + config.mediaGapFrames / 2; // b owns it
    std::mt19937 random(13);
    auto chance = [&](std::size_t count, std::uint32_t from, std::uint32_t to) {
        std::uniform_int_distribution<std::uint32_t> pick(from, to);
        std::vector<std::uint32_t> values(count);
        for (std::uint32_t& value : values)
            value = pick(random);
        return values;
    };
    auto stack = [](std::uint32_t at, int votes) {
        std::vector<std::uint32_t> values;
        for (int i = 0; i < votes; ++i)
            values.push_back(at + static_cast<std::uint32_t>(i % 3));
        return values;
    };
    struct Case {
        const char* what;
        std::vector<std::uint32_t> offsets;
        const char* restriction;
        int minVotes;
        double exactMinRatio;
    };
    const double ratio = config.exactMinRatio;
    const std::vector<Case> cases {
        { "none", {}, nullptr, 8, ratio },
        { "chance and a true alignment", With(chance(20000, a, c + kMediaFrames), stack(b + 1234, 300)),
            nullptr, 8, ratio },
        { "the same-media runner-up alone, the first of several",
            With(stack(a + 500, 40), { a + 3000, a + 2000, a + 3500, b + 100, b + 101 }), nullptr, 8, ratio },
        // 2 048 frames apart, two offsets share the low bits of any bitmap this small.
        { "one vote with company in the best's media and a lower one alone",
            With(stack(a + 2500, 40), { a + 1000, a + 1000 + 2048, a + 900, b + 7, b + 8 }), nullptr, 8,
            ratio },
        { "the other-media runner-up alone", With(stack(a + 500, 40), { a + 1500, a + 1501, c + 300 }),
            nullptr, 8, ratio },
        { "no runner-up at all", stack(a + 500, 40), nullptr, 8, ratio },
        { "nothing but offsets alone", { a + 10, a + 500, b + 70, c + 3 }, nullptr, 8, ratio },
        { "a tie between media",
            With(With(chance(300, a, c + kMediaFrames), stack(a + 700, 30)), stack(c + 700, 30)), nullptr, 8,
            ratio },
        { "offsets alone near the best, across the gap in the next media",
            With(stack(gapMiddle - 3, 30), { gapMiddle + 4, gapMiddle + 9, gapMiddle - 40, a + 50 }), nullptr,
            8, ratio },
        { "offsets alone in no media", With(stack(b + 300, 30), { 5, 900, 3000 }), nullptr, 8, ratio },
        { "restricted, the best elsewhere",
            With(With(stack(a + 300, 60), { b + 400, b + 401, b + 2000, b + 1500, c + 9 }),
                stack(b + 900, 20)),
            "b", 8, ratio },
        { "an offset alone would be a candidate", With(stack(a + 500, 40), { b + 100, c + 100 }), nullptr, 1,
            ratio },
        { "an offset alone would be a rival", With(stack(a + 500, 30), { a + 1500, a + 2500 }), nullptr, 8,
            40.0 },
    };
    for (const Case& testCase : cases) {
        RecognitionConfig caseConfig = config;
        caseConfig.candidateMinVotes = testCase.minVotes;
        caseConfig.exactMinRatio = testCase.exactMinRatio;
        const Matcher matcher(index, caseConfig);
        const IndexedMedia* restriction = testCase.restriction ? index.Find(testCase.restriction) : nullptr;
        std::vector<std::uint32_t> offsets = testCase.offsets;
        std::shuffle(offsets.begin(), offsets.end(), random);
        std::vector<std::uint32_t> copy = offsets;
        const Ranking expected = matcher.Rank(Matcher::CountOffsets(copy), restriction);
        const Ranking ranking = matcher.RankOf(offsets, restriction);
        const char* what = testCase.what;
        ASSERT_EQ(ranking.candidates.size(), expected.candidates.size()) << what;
        for (std::size_t i = 0; i < expected.candidates.size(); ++i) {
            EXPECT_EQ(ranking.candidates[i].mediaGuid, expected.candidates[i].mediaGuid) << what;
            EXPECT_EQ(ranking.candidates[i].votes, expected.candidates[i].votes) << what;
            EXPECT_EQ(ranking.candidates[i].framesIntoMedia, expected.candidates[i].framesIntoMedia) << what;
        }
        EXPECT_EQ(ranking.runnerUpVotes, expected.runnerUpVotes) << what;
        EXPECT_EQ(ranking.playedAgain, expected.playedAgain) << what;
        EXPECT_EQ(ranking.chanceRunnerUpVotes, expected.chanceRunnerUpVotes) << what;
        EXPECT_EQ(ranking.sameMediaRunnerUpVotes, expected.sameMediaRunnerUpVotes) << what;
        EXPECT_EQ(ranking.otherMediaRunnerUpVotes, expected.otherMediaRunnerUpVotes) << what;
        EXPECT_EQ(ranking.bestOffset, expected.bestOffset) << what;
        EXPECT_EQ(ranking.sameMediaRunnerUpOffset, expected.sameMediaRunnerUpOffset) << what;
        EXPECT_EQ(ranking.manyRivals, expected.manyRivals) << what;
        EXPECT_EQ(ranking.restricted, expected.restricted) << what;
        ASSERT_EQ(ranking.sameMediaRivals.size(), expected.sameMediaRivals.size()) << what;
        for (std::size_t i = 0; i < expected.sameMediaRivals.size(); ++i) {
            EXPECT_EQ(ranking.sameMediaRivals[i].offset, expected.sameMediaRivals[i].offset) << what;
            EXPECT_EQ(ranking.sameMediaRivals[i].count, expected.sameMediaRivals[i].count) << what;
        }
    }
}

// A loop's other pass draws its votes from landmarks the best place also finds: what tells the
// two places apart is what each finds alone. Too little of the best's own, a rival with
// landmarks of its own (the second pass, or a third behind a shared second), a runner-up in
// another media, a search restricted to one media, or a second look that finds nothing or leans
// little the same way, keep the lead as it was.
TEST(MatcherRunnerUp, ARivalInTheSameMediaCountsWithTheLandmarksOnlyItFinds)
{
    struct Case {
        const char* what;
        std::vector<Placement> placements;
        bool restrictToA;
        std::vector<Landmark> otherLook;
        int status; // 11 exact, -1 a candidate below exact
    };
    const std::vector<Landmark> whole = Query(150);
    const std::vector<Landmark> unplaced(whole.begin() + 140, whole.end());
    // Ten landmarks both places find and two only the best finds: a lean of 1.4.
    const std::vector<Landmark> leaningLittle(whole.begin() + 60, whole.begin() + 72);
    const std::vector<Case> cases {
        { "a second pass of shared landmarks", { { "a", 500, 90 }, { "a", 2500, 70 }, { "b", 900, 5 } },
            false, whole, 11 },
        { "too few landmarks of the best's own", { { "a", 500, 90 }, { "a", 2500, 76 }, { "b", 900, 5 } },
            false, whole, -1 },
        { "a second pass with landmarks of its own",
            { { "a", 500, 90 }, { "a", 2500, 70, 30 }, { "b", 900, 5 } }, false, whole, -1 },
        { "a third pass with landmarks of its own",
            { { "a", 500, 90 }, { "a", 2500, 70 }, { "a", 3500, 50, 100 }, { "b", 900, 5 } }, false, whole,
            -1 },
        { "another media close behind", { { "a", 500, 90 }, { "a", 2500, 70 }, { "b", 900, 40 } }, false,
            whole, -1 },
        { "restricted to the media", { { "a", 500, 90 }, { "a", 2500, 70 }, { "b", 900, 5 } }, true, whole,
            -1 },
        { "a second look that finds nothing", { { "a", 500, 90 }, { "a", 2500, 70 }, { "b", 900, 5 } }, false,
            unplaced, -1 },
        { "a second look that leans only a little", { { "a", 500, 90 }, { "a", 2500, 70 }, { "b", 900, 5 } },
            false, leaningLittle, -1 },
    };
    for (const Case& c : cases) {
        ExpectAtTheTruePlace(Judge(Rank(c.placements, c.restrictToA, c.otherLook)), c.status == 11, c.what);
    }
}

// Below the votes an exact match asks for, a second look that puts its best at the same place by
// a clear lead is the evidence chance seldom gives: then fewer votes are exact, and only then.
TEST(MatcherRunnerUp, AnotherLookAtTheSamePlaceMakesFewerVotesExact)
{
    struct Case {
        const char* what;
        std::vector<Placement> look;
        std::vector<Placement> otherLook;
        bool restrictToA;
        int status; // 11 exact, -1 a candidate below exact
    };
    const std::vector<Case> cases {
        { "both looks at one place", { { "a", 500, 16 }, { "b", 900, 4 } },
            { { "a", 501, 9 }, { "b", 900, 3 } }, false, 11 },
        { "the other look elsewhere", { { "a", 500, 16 }, { "b", 900, 4 } },
            { { "a", 2500, 9 }, { "b", 900, 3 } }, false, -1 },
        { "the other look's lead of 1.8", { { "a", 500, 16 }, { "b", 900, 4 } },
            { { "a", 501, 9 }, { "b", 900, 5 } }, false, -1 },
        { "the other look with 7 votes", { { "a", 500, 16 }, { "b", 900, 4 } },
            { { "a", 501, 7 }, { "b", 900, 2 } }, false, -1 },
        { "a lead of 2.7", { { "a", 500, 16 }, { "b", 900, 6 } }, { { "a", 501, 9 }, { "b", 900, 3 } }, false,
            -1 },
        { "11 votes", { { "a", 500, 11 }, { "b", 900, 3 } }, { { "a", 501, 9 }, { "b", 900, 3 } }, false,
            -1 },
        { "restricted to the media", { { "a", 500, 16 }, { "a", 2500, 4 } },
            { { "a", 501, 9 }, { "a", 2500, 3 } }, true, -1 },
    };
    const RecognitionConfig config;
    for (const Case& c : cases) {
        Ranking ranking = Rank(c.look, c.restrictToA);
        ConfirmByOtherLook(ranking, Rank(c.otherLook, c.restrictToA), config.distinctPeakFrames,
            config.candidateMinVotes, config.agreedOtherLookLead);
        ExpectAtTheTruePlace(Judge(ranking), c.status == 11, c.what);
    }
}

// Where neither of the first two looks is exact and they disagree on the place, the close look,
// read from more of the query, answers even with the lower lead; where they agree the higher
// status stands, and a close look that names no candidate leaves the answer to the first.
TEST(MatcherLooks, TheCloseLookAnswersWhereTheLooksDisagree)
{
    struct Case {
        const char* what;
        std::vector<Placement> first;
        std::vector<Placement> close;
        bool closeAnswers;
    };
    const std::vector<Case> cases {
        { "another place of the media, the first's lead higher", { { "a", 500, 20 }, { "b", 900, 4 } },
            { { "a", 2500, 40 }, { "a", 500, 30 } }, true },
        { "another media, the first's lead higher", { { "a", 500, 20 }, { "b", 900, 4 } },
            { { "b", 900, 40 }, { "a", 500, 30 } }, true },
        { "the same place, the first's lead higher", { { "a", 500, 20 }, { "b", 900, 4 } },
            { { "a", 501, 30 }, { "b", 900, 20 } }, false },
        { "the same place, the close look's lead higher", { { "a", 500, 10 }, { "b", 900, 6 } },
            { { "a", 501, 22 }, { "b", 900, 4 } }, true },
        { "a close look under a candidate's lead", { { "a", 500, 20 }, { "b", 900, 4 } },
            { { "a", 2500, 10 }, { "b", 900, 9 } }, false },
        { "a close look that finds nothing", { { "a", 500, 20 }, { "b", 900, 4 } }, { { "a", 2500, 5 } },
            false },
    };
    const RecognitionConfig config;
    const Job job(config, TimePoint {});
    for (const Case& c : cases) {
        const Ranking first = Rank(c.first), close = Rank(c.close);
        EXPECT_LT(job.Status(first), 11) << c.what;
        EXPECT_LT(job.Status(close), 11) << c.what;
        EXPECT_EQ(
            CloseLookAnswers(first, job.Status(first), close, job.Status(close), config.distinctPeakFrames),
            c.closeAnswers)
            << c.what;
    }
}

// A trial at another speed, exact by its own runner-up, is doubted by the normal-speed look's
// best where that lies elsewhere and is not far enough behind; a place in the same media is
// weighed as any same-media runner-up.
TEST(MatcherLooks, TheNormalSpeedLookElsewhereDoubtsAnExactTrial)
{
    struct Case {
        const char* what;
        std::vector<Placement> normal;
        bool exact;
    };
    const std::vector<Case> cases {
        { "another place of the media, more votes", { { "a", 2500, 80 }, { "a", 500, 20 } }, false },
        { "another place of the media, far behind", { { "a", 2500, 12 }, { "b", 900, 3 } }, true },
        { "another media, close behind", { { "b", 900, 17 }, { "a", 500, 3 } }, false },
        { "another media, far behind", { { "b", 900, 15 } }, true },
        { "the same place", { { "a", 501, 80 }, { "b", 900, 5 } }, true },
        { "nothing found", {}, true },
    };
    const RecognitionConfig config;
    for (const Case& c : cases) {
        Ranking trial = Rank({ { "a", 500, 40 }, { "b", 900, 5 } });
        ASSERT_EQ(Judge(trial).status, 11) << c.what;
        DoubtByNormalSpeed(trial, Rank(c.normal), config.distinctPeakFrames, config.sameMediaRunnerUpWeight,
            config.exactMinRatio);
        ExpectAtTheTruePlace(Judge(trial), c.exact, c.what);
    }
}

// The dense look reads four times the close look's landmarks, so its exact match asks for more
// votes by either rule, and for a share of them every second heard: a long query's chance
// alignment gathers votes that its true place would far exceed. A lead of 4 over every other
// alignment counts as the first look's agreement where the close look's best is at the place.
TEST(MatcherLooks, TheDenseLookAsksMoreVotesAndMoreForALongerQuery)
{
    struct Case {
        const char* what;
        std::vector<Placement> dense;
        bool agreed; // the first look puts its best at the same place by a clear lead
        double heardSeconds;
        bool exact;
        bool restrictToA { false };
        std::vector<Placement> close { { "a", 501, 12 } };
    };
    const std::vector<Case> cases {
        { "36 votes, a lead of 3.6", { { "a", 500, 36 }, { "b", 900, 10 } }, false, 5.0, true },
        { "30 votes, a lead of 3", { { "a", 500, 30 }, { "b", 900, 10 } }, false, 5.0, false },
        { "40 votes, a lead of 2", { { "a", 500, 40 }, { "b", 900, 20 } }, false, 5.0, false },
        { "agreed, 19 votes, a lead of 3.2", { { "a", 500, 19 }, { "b", 900, 6 } }, true, 5.0, true },
        { "agreed, 17 votes, a lead of 3.4", { { "a", 500, 17 }, { "b", 900, 5 } }, true, 5.0, false },
        { "18 votes, a lead of 4.5", { { "a", 500, 18 }, { "b", 900, 4 } }, false, 5.0, true },
        { "18 votes, a lead of 3.6", { { "a", 500, 18 }, { "b", 900, 5 } }, false, 5.0, false },
        { "17 votes, a lead of 5.7", { { "a", 500, 17 }, { "b", 900, 3 } }, false, 5.0, false },
        { "18 votes, a lead of 4.5, the close look elsewhere", { { "a", 500, 18 }, { "b", 900, 4 } }, false,
            5.0, false, false, { { "b", 900, 12 } } },
        { "18 votes, a lead of 4.5, the close look finds nothing", { { "a", 500, 18 }, { "b", 900, 4 } },
            false, 5.0, false, false, {} },
        { "agreed, 19 votes in 10 s", { { "a", 500, 19 }, { "b", 900, 6 } }, true, 10.0, false },
        { "agreed, 26 votes in 10 s", { { "a", 500, 26 }, { "b", 900, 6 } }, true, 10.0, true },
        { "36 votes in 20 s", { { "a", 500, 36 }, { "b", 900, 10 } }, false, 20.0, false },
        { "60 votes in 20 s", { { "a", 500, 60 }, { "b", 900, 10 } }, false, 20.0, true },
        { "restricted, 18 votes, a lead of 4.5", { { "a", 500, 18 }, { "a", 2500, 4 } }, false, 5.0, false,
            true },
        { "nothing found", {}, false, 5.0, false },
    };
    const RecognitionConfig config;
    for (const Case& c : cases) {
        Ranking dense = Rank(c.dense, c.restrictToA);
        dense.agreed = c.agreed;
        DecideDenseLook(dense, Rank(c.close, c.restrictToA), c.heardSeconds, config);
        if (c.dense.empty()) {
            EXPECT_EQ(Judge(dense).status, 0) << c.what;
            continue;
        }
        ExpectAtTheTruePlace(Judge(dense), c.exact, c.what);
    }
}
