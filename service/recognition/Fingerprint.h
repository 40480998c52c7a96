#pragma once

#include "service/recognition/Landmark.h"
#include "service/recognition/Peak.h"

#include <vector>

namespace service::recognition {

// What remains of a stretch of audio once fingerprinted: its landmarks, ordered by frame, and
// its length.
struct Fingerprint {
    std::vector<Landmark> landmarks;
    std::vector<Peak> peaks; // kept for queries only: what a look at another speed pairs anew
    std::vector<Peak> densePeaks; // queries only, by the dense look's rules, paired when needed
    int frameCount { 0 };
    double seconds { 0.0 };
};

} // namespace service::recognition
