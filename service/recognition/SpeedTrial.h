#pragma once

#include "service/recognition/Matcher.h"
#include "service/recognition/RecognitionConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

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

// Targets per anchor in the scan of a query of `heardSeconds`: speedScanFanOut up to
// speedScanFullSeconds, fewer in proportion beyond, at least one.
inline int ScanFanOut(double heardSeconds, const RecognitionConfig& config)
{
    const double share = config.speedScanFullSeconds / std::max(heardSeconds, 1e-9);
    return static_cast<int>(
        std::clamp<long>(std::lround(config.speedScanFanOut * share), 1, config.speedScanFanOut));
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

// The trials looked at closely, in the order they are looked at: the `peaks` highest maxima of
// `scans` (one per trial from -steps to steps, the normal speed in the middle, not scanned),
// nearest the normal speed first among equals, each with a step either side. A maximum takes the
// trials within `apartSteps` of it, which no later maximum can be. Steps count from the normal
// speed.
inline std::vector<int> StepsToLookAt(std::span<const int> scans, int peaks, int apartSteps)
{
    const int steps = static_cast<int>(scans.size()) / 2;
    auto scanAt = [&](int step) { return scans[static_cast<std::size_t>(step + steps)]; };
    std::vector<int> looked;
    std::vector<bool> taken(scans.size(), false);
    for (int peak = 0; peak < peaks; ++peak) {
        int top = 0;
        for (int distance = 1; distance <= steps; ++distance)
            for (int step : { distance, -distance })
                if (!taken[static_cast<std::size_t>(step + steps)]
                    && (top == 0 || scanAt(step) > scanAt(top)))
                    top = step;
        if (top == 0 || scanAt(top) == 0)
            break;
        for (int step = std::max(-steps, top - apartSteps); step <= std::min(steps, top + apartSteps); ++step)
            taken[static_cast<std::size_t>(step + steps)] = true;
        for (int step : { top, top - 1, top + 1 })
            if (step != 0 && step >= -steps && step <= steps
                && std::find(looked.begin(), looked.end(), step) == looked.end())
                looked.push_back(step);
    }
    return looked;
}

// The trials a scan reads first: every `every`-th step from -steps to steps, and the `always`
// steps within them, where a speed met often falls between the every-th ones; the normal speed
// (step 0) left out. Fifty trials were the scan's whole cost; a changed speed shows at the
// trials beside its own too, a fifth of a step's worth of frequency off, which StepsToScanNext
// then reads.
inline std::vector<int> FirstStepsToScan(int steps, int every, std::span<const int> always = {})
{
    std::vector<int> first;
    for (int step = -steps; step <= steps; ++step)
        if (step != 0
            && (step % std::max(1, every) == 0
                || std::find(always.begin(), always.end(), step) != always.end()))
            first.push_back(step);
    return first;
}

// The trials not yet `scanned` (one flag per trial, as `scans`) that StepsToLookAt would look at
// closely from the scans so far, and those beside them: read until there are none, the trials
// looked at and their neighbours' scans, which the contrast weighs, are those of a full scan
// around the same maxima.
inline std::vector<int> StepsToScanNext(
    std::span<const int> scans, const std::vector<bool>& scanned, int peaks, int apartSteps)
{
    const int steps = static_cast<int>(scans.size()) / 2;
    std::vector<int> next;
    for (int step : StepsToLookAt(scans, peaks, apartSteps))
        for (int near = step - 1; near <= step + 1; ++near)
            if (near >= -steps && near <= steps && !scanned[static_cast<std::size_t>(near + steps)]
                && std::find(next.begin(), next.end(), near) == next.end())
                next.push_back(near);
    return next;
}

} // namespace service::recognition
