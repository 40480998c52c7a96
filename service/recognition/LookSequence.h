#pragma once

#include "service/recognition/RecognitionConfig.h"

namespace service::recognition {

// Whether the first two looks place a query nowhere, neither naming a candidate, as they place a
// query heard at another speed: such a query takes the look at other speeds before the dense look,
// and the dense look only where that one does not answer. On supertux-data and Wesnoth the dense
// look answered none of the 10 800 queries heard 2 or 4.2 % off the normal speed, and it costs a
// fifth of their time at 100 h.
inline bool PlacedNowhere(int firstStatus, int closeStatus, const RecognitionConfig& config)
{
    return config.speedLookBeforeDenseWherePlacedNowhere && firstStatus <= 0 && closeStatus <= 0;
}

// Whether neither of the first two looks names a candidate above speedLookBeforeDenseMaxStatus:
// at 100 h chance gave 65 of 180 queries heard at another speed a candidate of status 1 or 2 at
// the normal speed, and 97 none. Such queries too take the look at other speeds first, but only
// an exact match there spares them the dense look, which may still make a weak candidate exact.
inline bool PlacedWeakly(int firstStatus, int closeStatus, const RecognitionConfig& config)
{
    return config.speedLookBeforeDenseWherePlacedNowhere
        && firstStatus <= config.speedLookBeforeDenseMaxStatus
        && closeStatus <= config.speedLookBeforeDenseMaxStatus;
}

} // namespace service::recognition
