#include "service/recognition/Matcher.h"
#include "service/recognition/Index.h"
#include "service/recognition/Job.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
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

struct Placement {
    std::string media;
    std::uint32_t at; // frame of the media where the query's frame 0 falls
    int votes; // how many of the query's landmarks are there
};

struct Outcome {
    int status { 0 };
    std::string media;
    double framesIntoMedia { 0.0 };
};

// Ranks the query against media "a" and "b" holding the placements, unrestricted or restricted
// to "a".
Ranking Rank(const std::vector<Placement>& placements, bool restrictToA = false)
{
    const RecognitionConfig config;
    const std::vector<Landmark> query = Query(100);
    Index index(config);
    for (const std::string media : { "a", "b" }) {
        Fingerprint fingerprint;
        fingerprint.frameCount = kMediaFrames;
        fingerprint.seconds = kMediaFrames * 0.05;
        for (const Placement& placement : placements)
            if (placement.media == media)
                for (int i = 0; i < placement.votes; ++i)
                    fingerprint.landmarks.push_back({ query[static_cast<std::size_t>(i)].hash,
                        placement.at + query[static_cast<std::size_t>(i)].frame });
        index.Add(media, fingerprint);
    }
    index.Freeze();
    const Matcher matcher(index, config);
    const IndexedMedia* restriction = restrictToA ? index.Find("a") : nullptr;
    return matcher.Rank(
        matcher.Vote(query, restriction, std::numeric_limits<std::size_t>::max()), restriction);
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
        const Outcome outcome = Judge(Rank(c.placements, c.restrictToA));
        if (c.status == 11)
            EXPECT_EQ(outcome.status, 11) << c.what;
        else
            EXPECT_TRUE(outcome.status > 0 && outcome.status < 11) << c.what << ": status " << outcome.status;
        EXPECT_EQ(outcome.media, "a") << c.what;
        EXPECT_NEAR(outcome.framesIntoMedia, 500.0, 0.5) << c.what;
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
