#pragma once

#include "engine/DesignEvent.h"

#include <string>

namespace quorin {

// The timing values and the progress events of one kind of search, set in
// the search engine's design. Listeners wired by the design stay when the
// run-time ones are removed.
struct SearchEvents {
    // Seconds. askResultsInterval is the audio search's results poll
    // interval.
    float firstTime { 0 };
    float sendingInterval { 0 };
    float maxSearchingInterval { 0 };
    float askResultsInterval { 0 };
    float extraAskingTime { 0 };

    float resync_firstTime { 0 };
    float resync_sendingInterval { 0 };
    float resync_maxSearchingInterval { 0 };
    float resync_askResultsInterval { 0 };
    float resync_extraAskingTime { 0 };

    engine::DesignEvent<> OnStart;
    // The elapsed search time, seconds.
    engine::DesignEvent<float> OnUpdate;
    engine::DesignEvent<> OnStop;
    engine::DesignEvent<> OnCompleted;
    engine::DesignEvent<> OnError;

    void RemoveAllListeners();

    // Both timing sets on two lines, for the developer log.
    std::string ToString() const;
};

} // namespace quorin
