#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace service {

// At most `limit` attempts in a window of `windowSeconds`.
struct ThrottleRule {
    int limit { 5 };
    std::int64_t windowSeconds { 60 };
};

// Attempts counted per key (an account, a client address) in fixed windows.
// Kept in the store so that a restart forgets nothing and several service
// processes share one count.
class ThrottleStore {
public:
    virtual ~ThrottleStore() = default;

    // Seconds until `key` may try again when its window is full, else nothing.
    virtual std::optional<std::int64_t> Blocked(
        const std::string& key, const ThrottleRule& rule, std::int64_t now)
        = 0;
    // Counts one attempt; a window that has passed starts again with it.
    virtual void Count(const std::string& key, const ThrottleRule& rule, std::int64_t now) = 0;
    virtual void Forget(const std::string& key) = 0;
};

} // namespace service
