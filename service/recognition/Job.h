#pragma once

#include "service/recognition/JobReport.h"
#include "service/recognition/Landmark.h"
#include "service/recognition/Matcher.h"
#include "service/recognition/Peak.h"
#include "service/recognition/RecognitionConfig.h"
#include "service/recognition/TimePoint.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace service::recognition {

// What one chunk left behind: its length and its landmarks. The audio itself is gone by the time
// this exists.
struct ChunkEvidence {
    double seconds { 0.0 };
    std::vector<Landmark> landmarks; // at the index's density; frames from the chunk's own start
    std::vector<Landmark> closeLandmarks; // at the query's density, for a closer look
    std::vector<Peak> peaks; // the query's peaks before pairing: for a look at another speed
    std::vector<Peak> densePeaks; // by the dense look's rules, paired only if that look is taken
    TimePoint arrival {};
};

// One recognition job: the chunks of one search, combined in chunk order whatever order they
// arrive in. Each chunk's landmarks are moved by the audio that precedes it in the job, so the
// job matches as one long query and all its chunks vote for one offset: the position at the
// start of the job's audio.
//
// Not thread-safe by itself: the recogniser holds one lock per job.
class Job {
public:
    static constexpr int kExactMatch = 11;

    Job(const RecognitionConfig& config, TimePoint created);

    bool HasChunk(int order) const { return chunks_.contains(order); }
    void AddChunk(int order, ChunkEvidence evidence);
    const std::optional<std::string>& restriction() const { return restriction_; }
    void Restrict(const std::string& mediaGuid) { restriction_ = mediaGuid; }
    TimePoint lastActivity() const { return lastActivity_; }

    // Every landmark received so far at the index's density, with frames counted from the start
    // of chunk 0.
    std::vector<Landmark> CombinedQuery() const;
    // The same at the query's density. At another speed, the landmarks the job's audio would
    // have had at its original speed, had it been played `speed` times as fast, with frames on
    // the original's grid; with a fan-out, at most that many pairs per anchor.
    std::vector<Landmark> CombinedCloseQuery(double speed = 1.0, int fanOut = 0) const;
    // CombinedCloseQuery(speed, fanOut) at each of `speeds`, none the normal one.
    std::vector<std::vector<Landmark>> CombinedCloseQueries(std::span<const double> speeds, int fanOut) const;
    // Every chunk's dense-look peaks, paired at the dense look's fan-out, frames as above.
    std::vector<Landmark> CombinedDenseQuery() const;
    // The audio the job has heard, from the start of chunk 0 to the end of the last chunk; a chunk
    // that never arrived counts as long as the chunk after it.
    double AudioSeconds() const;
    // The audio actually received, without estimates for missing chunks.
    double HeardSeconds() const;
    // When the audio's end was heard: the arrival of the chunk with the highest number.
    TimePoint AudioEndArrival() const;

    JobReport MakeReport(const Ranking& ranking, TimePoint now) const;
    // 0 (nothing), 1..10 (growing confidence) or 11 (exact match) for a ranking of this job.
    int Status(const Ranking& ranking) const;

private:
    const RecognitionConfig& config_;
    std::map<int, ChunkEvidence> chunks_;
    std::optional<std::string> restriction_;
    TimePoint lastActivity_ {};

    double SecondsBefore(int order) const;
    // Where chunk `order` starts, in analysis frames from the start of chunk 0, on the grid of
    // audio heard `speed` times as fast.
    std::uint32_t FramesBefore(int order, double speed = 1.0) const;
};

} // namespace service::recognition
