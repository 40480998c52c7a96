/*
 * Gathers the evidence of a job's chunks, joins it into queries on one frame grid, and grades the
 * ranking that comes back. Chunks sit in a map by order, so each query is built by walking them in
 * sequence and shifting their frames by the audio before them. FramesBefore supplies that shift,
 * and SecondsBefore under it estimates the length of absent chunks. Queries are rebuilt from the
 * map on every call, so they reflect whatever chunks have arrived by then. MakeReport asks Status
 * first and lists media only when the status is positive.
 */
#include "service/recognition/Job.h"

#include "service/recognition/Fingerprinter.h"
#include "service/recognition/Landmarks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace service::recognition {

constexpr int kLowestConfidence = 1;
constexpr int kHighestConfidence = 10;

// The config is held by reference, so it must outlive the job.
Job::Job(const RecognitionConfig& config, TimePoint created)
    : config_(config)
    , lastActivity_(created)
{
}

void Job::AddChunk(int order, ChunkEvidence evidence)
{
    // Read the arrival before the evidence is moved from. The maximum keeps the activity time from
    // going back when chunks are added out of arrival order.
    lastActivity_ = std::max(lastActivity_, evidence.arrival);
    // A chunk number already present keeps its first evidence, as emplace does not overwrite.
    chunks_.emplace(order, std::move(evidence));
}

double Job::SecondsBefore(int order) const
{
    double seconds = 0.0;
    for (int earlier = 0; earlier < order; ++earlier) {
        // lower_bound gives the chunk itself or, if absent, the next one present. With chunk 0 of
        // 10 s and chunk 3 of 5 s, the audio before chunk 3 is 10 + 5 + 5 = 20 s. `order` must not
        // exceed the highest chunk held, or this could reach the map's end.
        auto found = chunks_.lower_bound(earlier);
        // A missing chunk was cut like its successor; the successor exists, as earlier < order.
        seconds += found->second.seconds;
    }
    return seconds;
}

std::uint32_t Job::FramesBefore(int order, double speed) const
{
    const double framesPerSecond = static_cast<double>(config_.analysisRate) / config_.hopSize;
    // Rounded once from the total, so rounding errors do not add up over chunks. At 31.25 frames
    // per second, 20 s gives 625 frames, and 650 at speed 1.04.
    return static_cast<std::uint32_t>(std::llround(SecondsBefore(order) * framesPerSecond * speed));
}

std::vector<Landmark> Job::CombinedQuery() const
{
    std::vector<Landmark> query;
    for (const auto& [order, chunk] : chunks_) {
        const std::uint32_t shift = FramesBefore(order);
        for (const Landmark& landmark : chunk.landmarks)
            query.push_back({ landmark.hash, landmark.frame + shift });
    }
    return query;
}

std::vector<Landmark> Job::CombinedCloseQuery(double speed, int fanOut) const
{
    std::vector<Landmark> query;
    // At normal speed the stored landmarks serve as they are, and fanOut has no effect.
    if (speed == 1.0) {
        for (const auto& [order, chunk] : chunks_) {
            const std::uint32_t shift = FramesBefore(order);
            for (const Landmark& landmark : chunk.closeLandmarks)
                query.push_back({ landmark.hash, landmark.frame + shift });
        }
        return query;
    }
    RecognitionConfig pairingConfig = config_;
    if (fanOut > 0)
        pairingConfig.fanOut = fanOut;
    const Landmarks pairing(pairingConfig);
    // Each chunk is paired alone, so no landmark spans two chunks.
    for (const auto& [order, chunk] : chunks_)
        pairing.PairAtSpeed(chunk.peaks, speed, FramesBefore(order, speed), query);
    return query;
}

std::vector<std::vector<Landmark>> Job::CombinedCloseQueries(std::span<const double> speeds, int fanOut) const
{
    RecognitionConfig pairingConfig = config_;
    pairingConfig.fanOut = fanOut;
    const Landmarks pairing(pairingConfig);
    std::vector<std::vector<Landmark>> queries(speeds.size());
    if (speeds.empty())
        return queries;
    // The extremes are dereferenced below, which is why an empty list of speeds has to return
    // first.
    const auto [slowest, fastest] = std::minmax_element(speeds.begin(), speeds.end());
    for (const auto& [order, chunk] : chunks_) {
        // The reach depends on the peaks and the range of speeds only, so one per chunk serves
        // every speed. The shift does depend on the speed and is worked out for each.
        const Landmarks::Reach reach = pairing.ReachWithin(chunk.peaks, *slowest, *fastest);
        for (std::size_t i = 0; i < speeds.size(); ++i)
            pairing.PairAtSpeed(chunk.peaks, reach, speeds[i], FramesBefore(order, speeds[i]), queries[i]);
    }
    return queries;
}

std::vector<Landmark> Job::CombinedDenseQuery() const
{
    const Landmarks pairing(Fingerprinter::DenseLookConfig(config_));
    std::vector<Landmark> query;
    for (const auto& [order, chunk] : chunks_) {
        const std::uint32_t shift = FramesBefore(order);
        for (const Landmark& landmark : pairing.Pair(chunk.densePeaks, 0, std::numeric_limits<int>::max()))
            query.push_back({ landmark.hash, landmark.frame + shift });
    }
    return query;
}

double Job::AudioSeconds() const
{
    if (chunks_.empty())
        return 0.0;
    const auto& [lastOrder, last] = *chunks_.rbegin();
    // Unlike HeardSeconds, this includes the gaps: with chunks 0 (10 s) and 3 (5 s) it gives 25 s,
    // not 15 s.
    return SecondsBefore(lastOrder) + last.seconds;
}

double Job::HeardSeconds() const
{
    double seconds = 0.0;
    for (const auto& [order, chunk] : chunks_)
        seconds += chunk.seconds;
    return seconds;
}

TimePoint Job::AudioEndArrival() const
{
    return chunks_.empty() ? lastActivity_ : chunks_.rbegin()->second.arrival;
}

int Job::Status(const Ranking& ranking) const
{
    if (ranking.candidates.empty())
        return 0;
    const int votes = ranking.candidates.front().votes;
    // A runner-up without votes counts as one, which avoids dividing by zero.
    const double ratio = static_cast<double>(votes) / std::max(1, ranking.runnerUpVotes);
    if (votes < config_.candidateMinVotes || ratio < config_.candidateMinRatio)
        return 0;
    if (ranking.mayBeExact && votes >= config_.exactMinVotes && ratio >= config_.exactMinRatio)
        return kExactMatch;
    // Agreement opens a second way to an exact match, with vote and ratio thresholds of its own.
    if (ranking.mayBeExact && ranking.agreed && votes >= config_.agreedMinVotes
        && ratio >= config_.agreedMinRatio)
        return kExactMatch;
    // Confidence grows with the aligned evidence and with its lead over the runner-up; the
    // weaker of the two sets the level.
    const double byVotes = static_cast<double>(votes - config_.candidateMinVotes)
        / (config_.exactMinVotes - config_.candidateMinVotes);
    const double byRatio
        = (ratio - config_.candidateMinRatio) / (config_.exactMinRatio - config_.candidateMinRatio);
    // A ranking that passes the exact thresholds but may not be exact is held at 1.0, hence level
    // 10. Halfway on the weaker scale gives 1 + floor(4.5) = 5.
    const double confidence = std::clamp(std::min(byVotes, byRatio), 0.0, 1.0);
    return kLowestConfidence
        + static_cast<int>(std::floor(confidence * (kHighestConfidence - kLowestConfidence)));
}

JobReport Job::MakeReport(const Ranking& ranking, TimePoint now) const
{
    JobReport report;
    report.status = Status(ranking);
    if (report.status <= 0)
        return report;
    const double secondsPerFrame = static_cast<double>(config_.hopSize) / config_.analysisRate;
    const double sinceAudioEnd
        = std::max(0.0, std::chrono::duration<double>(now - AudioEndArrival()).count());
    const double heard = AudioSeconds();
    std::size_t landmarkCount = 0;
    for (const auto& [order, chunk] : chunks_)
        landmarkCount += chunk.landmarks.size();
    const double landmarks = static_cast<double>(std::max<std::size_t>(1, landmarkCount));
    for (const Candidate& candidate : ranking.candidates) {
        MediaMatch match;
        match.mediaGuid = candidate.mediaGuid;
        // The divisor counts landmarks at the index's density, and the cap keeps the share within
        // 1 should the votes exceed it.
        match.coincidence = std::min(1.0, candidate.votes / landmarks);
        // The media moves `speed` seconds for every second heard.
        match.time = candidate.framesIntoMedia * secondsPerFrame + (heard + sinceAudioEnd) * ranking.speed;
        report.results.push_back(std::move(match));
    }
    return report;
}

} // namespace service::recognition
