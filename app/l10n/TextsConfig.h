#pragma once

#include <chrono>

namespace quorin {

// Timings of the numbered texts.
struct TextsConfig {
    // A text asked for before any recognition session exists checks again
    // this often until one does.
    static constexpr std::chrono::milliseconds sessionPoll { 100 };
    // GetTextAsync's pause before it goes to the service.
    static constexpr std::chrono::milliseconds beforeAsyncFetch { 1 };
    // After a language change, the visible labels are refilled this long
    // after the new session is there.
    static constexpr std::chrono::milliseconds relabelAfterLanguageChange { 1000 };
};

} // namespace quorin
