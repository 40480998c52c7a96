#pragma once

#include "service/recognition/Matcher.h"
#include "service/recognition/RecognitionConfig.h"

#include <algorithm>

namespace service::recognition {

// Whether a close look at a trial speed other than the normal one is an exact match: by the
// speed look's wider margin, and with votes that keep pace with the audio heard. A stretch of
// another recording in the same key, tuning and tempo as an indexed one, once a trial speed
// lines the two up, gathers votes only while the likeness lasts; a true match at its speed
// gathers them all through the query.
inline bool ClearlyExactAtOtherSpeed(
    const Ranking& ranking, double heardSeconds, const RecognitionConfig& config)
{
    if (ranking.candidates.empty())
        return false;
    const int votes = ranking.candidates.front().votes;
    return votes >= config.exactMinVotes * config.speedExactVotesFactor
        && votes >= config.speedExactVotesPerSecond * heardSeconds
        && votes >= config.exactMinRatio * config.speedExactRatioFactor * std::max(1, ranking.runnerUpVotes);
}

} // namespace service::recognition
