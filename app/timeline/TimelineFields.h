#pragma once

#include "app/records/BaseMediaData.h"
#include "app/timeline/TimelineDataRequester.h"

#include "engine/Handle.h"

#include <string>

namespace quorin {

class TimelineTime;

// What the timeline screen's context carries from its opener to the
// screen: the media, and the playback time to open at.
struct TimelineFields {
    // Opens the timeline at `time` seconds of playback.
    void SetTime(float time);
    // Playback goes on between the moment a time is set and the moment the
    // screen starts counting from it: the seconds since, while the time
    // set is still the one asked for.
    double SecondsSinceTimeWasSet() const;
    // Moves the open timeline's clock to a recognised second; nothing while
    // no timeline screen is open.
    void SetTimeInmediatly(float time);

    DataSchemes::BaseMediaData genericMediaData {};
    // Cleared once the position has been found, and when the list goes.
    bool timelineByTime { false };
    float timelineTime { 0 };
    // A media type code; an episode unless told otherwise.
    int mediaType { 1 };
    std::string mediaGUID;
    // Kept for symmetry with the catalogue; the timeline does not use it.
    double currentNormalizedScrollValue { 0.0 };
    // The list fetches with its own.
    TimelineDataRequester requester;
    // The clock of the open timeline screen, which registers itself.
    engine::Handle<TimelineTime> timelineTimeScript;

private:
    // When SetTime was last called (real time) and with what.
    double m_setAt { 0 };
    float m_setTime { -1 };
};

} // namespace quorin
