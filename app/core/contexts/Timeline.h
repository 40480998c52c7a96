#pragma once

#include "app/core/Context.h"
#include "app/records/BaseMediaData.h"

#include <string>

namespace quorin {

// The product timeline of one media. The page fetcher and the timeline
// clock that live here come with the timeline itself.
class Timeline final : public Context {
public:
    Timeline()
        : Context("UI/Timeline")
    {
    }

    // Opens the timeline at `time` seconds of playback.
    void SetTime(float time)
    {
        timelineTime = time;
        timelineByTime = true;
    }

    DataSchemes::BaseMediaData genericMediaData {};
    bool timelineByTime { false };
    float timelineTime { 0 };
    // A media type code; an episode unless told otherwise.
    int mediaType { 1 };
    std::string mediaGUID;
    double currentNormalizedScrollValue { 0.0 };
};

} // namespace quorin
