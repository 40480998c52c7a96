#pragma once

#include "service/recognition/MatchCosts.h"
#include "service/recognition/ThreadRecorder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace service::recognition {

struct Ranking;

// What one look at a query found, as the recogniser left it once it had decided the look.
struct TracedLook {
    Look look { Look::First };
    double speed { 1.0 };
    std::string mediaGuid; // the best candidate's, empty when the look found none
    double seconds { 0.0 }; // where the query's start falls in that media
    int votes { 0 };
    int runnerUpVotes { 0 }; // weighed as the ranking weighs it
    int sameMediaRunnerUpVotes { 0 };
    double sameMediaRunnerUpSeconds { 0.0 }; // from the best's place
    int otherMediaRunnerUpVotes { 0 };
    int status { 0 };
    bool playedAgain { false };
    bool agreed { false };
    bool mayBeExact { true };
    bool setAside { false }; // the dense look, where it disagreed with the others on the pass
    // The speed scan only: the trial speeds it picked to look at closer, with their scan votes.
    std::vector<std::pair<double, int>> scans;
};

// Why a query was answered as it was: every look the recogniser took, in order, and which of
// them answered. For reading misses, never to decide an answer: nothing is kept unless a
// LookTraceRecorder lives on the calling thread.
struct LookTrace {
    std::vector<TracedLook> looks;
    std::optional<std::size_t> answer; // into looks; none when no look was taken
};

// While one lives, the matches made on its thread write their looks to it; each match starts
// the trace afresh, so it holds the last query's looks.
class LookTraceRecorder : public ThreadRecorder<LookTrace> {
public:
    const LookTrace& trace() const { return recorded(); }
};

// The trace this thread writes to, or none.
inline LookTrace* TracedLooks()
{
    return ThreadRecorder<LookTrace>::Current();
}

// Adds `ranking` as `look`'s outcome to `trace`.
void TraceLook(LookTrace& trace, Look look, const Ranking& ranking, int status, double framesPerSecond);

// Marks the last look of kind `look` at the ranking's speed as the one that answered, with the
// ranking as the recogniser returns it (deciding between the looks may still doubt it).
void TraceAnswer(LookTrace& trace, Look look, const Ranking& ranking, int status, double framesPerSecond);

} // namespace service::recognition
