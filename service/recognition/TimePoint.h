#pragma once

#include <chrono>

namespace service::recognition {

// Jobs are aged and their playback position extrapolated on a monotonic clock; the caller passes
// "now" in, so tests can step time by hand.
using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

} // namespace service::recognition
