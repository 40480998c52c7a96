#pragma once

#include "service/recognition/Matcher.h"
#include "service/recognition/RecognitionConfig.h"

#include <algorithm>
#include <cstdlib>
#include <span>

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

// How far the scan at trial `centre` (an index into `scans`, one per trial speed in order) and
// its neighbours stand above the best scan more than `apartSteps` trials away: a chance
// alignment is as likely at any speed, while a changed speed shows at its own. Far scans of
// nothing count as one vote.
inline double ScanContrast(std::span<const int> scans, int centre, int apartSteps)
{
    int near = 0, far = 0;
    for (int step = 0; step < static_cast<int>(scans.size()); ++step) {
        const int distance = std::abs(step - centre);
        if (distance <= 1)
            near = std::max(near, scans[static_cast<std::size_t>(step)]);
        else if (distance > apartSteps)
            far = std::max(far, scans[static_cast<std::size_t>(step)]);
    }
    return static_cast<double>(near) / std::max(1, far);
}

} // namespace service::recognition
