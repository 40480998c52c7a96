#pragma once

#include "engine/Event.h"

#include <string>

namespace quorin {

// How the open timeline follows playback, for whoever watches from outside
// (the journeys' event stream): the product that became current while the
// timeline moved by itself, and the playback second every few seconds.
struct TimelineProgress {
    // Seconds of timeline time between two ticks.
    static constexpr float tickInterval = 5;

    // The product's guid and the playback second it became current at.
    static engine::Event<std::string, float>& onProduct();
    static engine::Event<float>& onTick();
};

} // namespace quorin
