#pragma once

#include <chrono>

namespace quorin {

// Timings of the network controller's session handling.
struct NetworkConfig {
    // Between a renewed session and the re-send of the request that found
    // its session expired, so the service has the new session settled.
    static constexpr std::chrono::milliseconds resendAfterRenewal { 300 };
    // A start without network tries again after this pause, doubling it
    // after each failure up to the longest one: soon enough when the
    // network comes back, rare enough not to drain a battery.
    static constexpr std::chrono::seconds firstInitializeRetry { 1 };
    static constexpr std::chrono::seconds longestInitializeRetry { 30 };
};

} // namespace quorin
