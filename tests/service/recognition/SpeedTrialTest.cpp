#include "service/recognition/SpeedTrial.h"

#include <gtest/gtest.h>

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
