#pragma once

#include <string>
#include <vector>

namespace service::recognition {

// One candidate media of a job.
struct MediaMatch {
    std::string mediaGuid;
    double coincidence { 0.0 }; // 0..1: share of the job's landmarks that agree on one alignment.
    double time { 0.0 }; // s: playback position estimated for the moment of the report.
};

struct JobReport {
    // 0: nothing yet; 1..10: growing confidence in the best candidate; 11: exact match, when the
    // best candidate's evidence is far above chance and well ahead of any other alignment.
    int status { 0 };
    std::vector<MediaMatch> results; // one per media, best first; empty while status is 0.
};

} // namespace service::recognition
