/*
 * Flattens a look's ranking into a record at the end of the trace; once a look has answered, its
 * record is rebuilt from the final ranking and its index stored.
 */
#include "service/recognition/LookTrace.h"

#include "service/recognition/Matcher.h"

namespace service::recognition {

void TraceLook(LookTrace& trace, Look look, const Ranking& ranking, int status, double framesPerSecond)
{
    TracedLook traced;
    traced.look = look;
    traced.speed = ranking.speed;
    if (!ranking.candidates.empty()) {
        const Candidate& best = ranking.candidates.front();
        traced.mediaGuid = best.mediaGuid;
        traced.seconds = best.framesIntoMedia / framesPerSecond;
        traced.votes = best.votes;
    }
    traced.runnerUpVotes = ranking.runnerUpVotes;
    traced.sameMediaRunnerUpVotes = ranking.sameMediaRunnerUpVotes;
    // Without votes for a same-media runner-up there is no offset to measure from, so the distance
    // stays 0.
    if (ranking.sameMediaRunnerUpVotes > 0)
        traced.sameMediaRunnerUpSeconds
            = static_cast<double>(ranking.sameMediaRunnerUpOffset - ranking.bestOffset) / framesPerSecond;
    traced.otherMediaRunnerUpVotes = ranking.otherMediaRunnerUpVotes;
    traced.status = status;
    traced.playedAgain = ranking.playedAgain;
    traced.agreed = ranking.agreed;
    traced.mayBeExact = ranking.mayBeExact;
    trace.looks.push_back(std::move(traced));
}

void TraceAnswer(LookTrace& trace, Look look, const Ranking& ranking, int status, double framesPerSecond)
{
    // Backwards, so the latest of several looks of one kind and speed is marked; with no match the
    // trace stays as it was.
    for (std::size_t i = trace.looks.size(); i-- > 0;)
        if (trace.looks[i].look == look && trace.looks[i].speed == ranking.speed) {
            TraceLook(trace, look, ranking, status, framesPerSecond);
            // The rebuilt record sits last, so moving it into slot i and dropping the tail keeps
            // the looks' order and count.
            trace.looks[i] = std::move(trace.looks.back());
            trace.looks.pop_back();
            trace.answer = i;
            return;
        }
}

} // namespace service::recognition
